#include "app/Game.h"

#include "app/Autopilot.h"
#include "app/DataDirectory.h"
#include "app/PlayerControls.h"
#include "app/WindowedLoop.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/null/NullAudioBackend.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"
#include "platform/widgets/Text.h"
#include "scenes/GameContent.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

namespace citybus {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kAutoplayFrameLimit = 60 * 60 * 30; ///< 30 simulated minutes: a stuck autopilot gives up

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

void DumpUi(Scene& scene) {
    std::cout << "scene\t" << scene.GetName() << "\n";
    for (Text* label : scene.FindObjectsOfType<Text>())
        if (label->IsActiveAndEnabled())
            std::cout << label->GetGameObject().Path() << "\t" << label->text << "\n";
}

} // namespace

int RunGame(const CommandLine& line) {
    std::string error;
    const std::string contentDir =
        line.contentDir.empty() ? std::string(CITYBUS_CONTENT_DIR) : line.contentDir;
    const std::optional<GameContent> content = LoadGameContent(contentDir, error);
    if (!content) {
        std::cerr << "citybus: bad content: " << error << std::endl;
        return 2;
    }

    const std::string dataDir = ResolveDataDirectory(line.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);

    Application app;
    Logger& log = app.GetLog();
    log.SetEchoToStderr(!line.autoplay);
    const std::string logPath = dataDir + "/citybus.log";
    if (log.OpenFile(logPath)) std::cout << "citybus: log file " << logPath << std::endl;

    auto opened = SqlitePreferenceBackend::Open(dataDir, log);
    if (!opened) {
        std::cerr << "citybus: " << opened.refusal << std::endl;
        return 3;
    }
    app.GetPrefs().Attach(std::move(opened.backend), log);

    RegisterGameScenes(app.GetSceneManager(), *content);
    if (!app.LoadScene("MainMenu")) return 1;

    std::optional<Autopilot> autopilot;
    if (line.autoplay)
        autopilot.emplace(app, *content, Autopilot::Plan{line.bus, line.country, line.route, 3});
    SignalWatch signals;

    bool ranWindowed = false;
    if (!line.headless) {
        // The sound device opens once the first frame is on screen, with the clips generated on a
        // worker: probing the sound servers and making the music would hold frames back.
        std::optional<SdlAudioBackend> sound;
        int framesStepped = 0;
        WindowOptions window;
        window.width = line.width;
        window.height = line.height;
        window.fullscreen = line.fullscreen;
        window.vsync = line.vsync;
        window.renderScale = line.renderScale;
        window.frames = line.frames;
        window.screenshotPath = line.screenshot;
        window.dataDir = dataDir;
        if (line.autoplay && line.fast) window.fixedFrameSeconds = kFrameSeconds;
        window.stopRequested = [&] { return signals.Raised(); };
        window.onFocusChanged = [&](bool focused) { PauseOnFocusLoss(app, focused); };
        window.beforeStep = [&] {
            if (autopilot)
                autopilot->BeforeFrame();
            else
                ApplyPlayerControls(app);
        };
        window.afterStep = [&] {
            if (!sound && ++framesStepped > 1) sound.emplace(log, SdlAudioOptions{48000, 1024, true});
            if (sound) sound->Update(app);
        };
        const int status = RunWindowed(app, window);
        if (status != WindowedLoop::kExitNoWindow) {
            ranWindowed = true;
            if (status != WindowedLoop::kExitOk) return status;
        } else {
            log.Warning("no window could be opened; running headless");
        }
    }

    if (!ranWindowed) {
        NullAudioBackend audio(log);
        const int frames = line.frames >= 0 ? line.frames : (line.autoplay ? kAutoplayFrameLimit : 300);
        auto next = std::chrono::steady_clock::now();
        for (int frame = 0; frame < frames && !app.IsQuitRequested(); ++frame) {
            if (signals.Raised()) {
                log.Info("quit by signal");
                break;
            }
            if (autopilot) autopilot->BeforeFrame();
            app.Step(kFrameSeconds);
            audio.Update(app);
            if (!line.fast) {
                next += std::chrono::microseconds(static_cast<long>(kFrameSeconds * 1e6f));
                std::this_thread::sleep_until(next);
            }
        }
    }
    if (line.dumpUi) DumpUi(app.GetScene());
    app.Flush();
    if (autopilot) {
        std::cout << autopilot->Summary();
        return autopilot->PaidOut() ? 0 : 1;
    }
    return 0;
}

} // namespace citybus
