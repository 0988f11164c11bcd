#include "app/Game.h"

#include "app/DataDirectory.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

namespace citybus {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kDefaultHeadlessFrames = 300;

/// SIGINT and SIGTERM are blocked and polled once a frame, so quitting by signal goes through
/// the same clean path as the quit button (the store is flushed) without a handler or a global.
class SignalWatch {
public:
    SignalWatch() {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGINT);
        sigaddset(&m_set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_set, &m_previous);
    }
    ~SignalWatch() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    bool Raised() const {
        sigset_t pending;
        sigpending(&pending);
        return sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1;
    }

private:
    sigset_t m_set{};
    sigset_t m_previous{};
};

void RegisterScenes(SceneManager& scenes) {
    scenes.Register("MainMenu", [](Scene&) {});
    scenes.Register("GamePlay", [](Scene&) {});
}

} // namespace

int RunGame(const CommandLine& line) {
    const std::string dataDir = ResolveDataDirectory(line.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);

    Application app;
    Logger& log = app.GetLog();
    const std::string logPath = dataDir + "/citybus.log";
    if (log.OpenFile(logPath)) std::cout << "citybus: log file " << logPath << std::endl;

    auto opened = SqlitePreferenceBackend::Open(dataDir, log);
    if (!opened) {
        std::cerr << "citybus: " << opened.refusal << std::endl;
        return 3;
    }
    app.GetPrefs().Attach(std::move(opened.backend), log);

    if (!line.headless) log.Warning("windowed mode is not available in this build; running headless");
    RegisterScenes(app.GetSceneManager());
    if (!app.LoadScene("MainMenu")) return 1;

    const int frames = line.frames >= 0 ? line.frames : kDefaultHeadlessFrames;
    SignalWatch signals;
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames && !app.IsQuitRequested(); ++frame) {
        if (signals.Raised()) {
            log.Info("quit by signal");
            break;
        }
        app.Step(kFrameSeconds);
        if (!line.fast) {
            next += std::chrono::microseconds(static_cast<long>(kFrameSeconds * 1e6f));
            std::this_thread::sleep_until(next);
        }
    }
    app.Flush();
    return 0;
}

} // namespace citybus
