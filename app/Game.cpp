#include "app/Game.h"

#include "app/Autopilot.h"
#include "app/DataDirectory.h"
#include "app/GameIcon.h"
#include "app/InstallPaths.h"
#include "app/PlayerControls.h"
#include "app/RunLog.h"
#include "app/SettingsApplier.h"
#include "app/UserDirectories.h"
#include "app/WindowedLoop.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/null/NullAudioBackend.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"
#include "platform/widgets/Text.h"
#include "scenes/GameContent.h"
#include "state/GameSettings.h"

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
        ResolveContentDirectory(line.contentDir, ContentCandidates(ExecutableDirectory()), error);
    if (contentDir.empty()) {
        std::cerr << "citybus: " << error << std::endl;
        return 2;
    }
    const std::optional<GameContent> content = LoadGameContent(contentDir, error);
    if (!content) {
        std::cerr << "citybus: bad content: " << error << std::endl;
        return 2;
    }

    const std::string dataDir = ResolveDataDirectory(line.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);

    const ApplicationOptions options;
    Application app(options);
    Logger& log = app.GetLog();
    log.SetEchoToStderr(!line.autoplay);
    if (OpenRunLog(log, ResolveStateDirectory(line.dataDir), options.seed))
        std::cout << "citybus: log file " << log.FilePath() << std::endl;

    auto opened = SqlitePreferenceBackend::Open(dataDir, log);
    if (!opened) {
        std::cerr << "citybus: " << opened.refusal << std::endl;
        return 3;
    }
    app.GetPrefs().Attach(std::move(opened.backend), log);

    GameSettings& settings = app.Slot<GameSettings>();
    settings.Load(app.GetPrefs());
    ApplySettings(app);

    RegisterGameScenes(app.GetSceneManager(), *content);
    if (!app.LoadScene("MainMenu")) return 1;

    std::optional<Autopilot> autopilot;
    if (line.autoplay)
        autopilot.emplace(app, *content, Autopilot::Plan{line.bus, line.country, line.route, 3});
    SignalWatch signals;

    bool ranWindowed = false;
    if (!line.headless) {
        // The sound device opens once the first frame is on screen: probing the sound servers and
        // generating the clips would hold the first picture back by a few hundred milliseconds.
        std::optional<SdlAudioBackend> sound;
        int framesStepped = 0;
        WindowOptions window;
        window.width = line.width;
        window.height = line.height;
        window.fullscreen = line.fullscreen || settings.fullscreen;
        window.vsync = line.vsync.value_or(settings.vsync);
        window.renderScale = line.renderScale;
        if (!window.renderScale && settings.renderScale > 0)
            window.renderScale = settings.renderScale / 100.0f;
        window.gamepadMappingFiles = {contentDir + "/gamecontrollerdb.txt",
                                      dataDir + "/gamecontrollerdb.txt"};
        window.frames = line.frames;
        window.screenshotPath = line.screenshot;
        window.screenshotDir = ResolveScreenshotDirectory(line.dataDir, dataDir);
        window.icon = GameIcon::Render(64);
        if (line.autoplay && line.fast) window.fixedFrameSeconds = kFrameSeconds;
        window.stopRequested = [&] { return signals.Raised(); };
        window.onFocusChanged = [&](bool focused) { PauseOnFocusLoss(app, focused); };
        window.beforeStep = [&] {
            ApplySettings(app);
            if (autopilot)
                autopilot->BeforeFrame();
            else
                ApplyPlayerControls(app);
        };
        window.afterStep = [&] {
            if (!sound && ++framesStepped > 1) sound.emplace(log);
            if (sound) sound->Update(app);
        };
        const int status = RunWindowed(app, window);
        // Running on invisibly would look like success; headless is asked for by name.
        if (status == WindowedLoop::kExitNoWindow) {
            std::cerr << "citybus: no display: run with --headless, or set DISPLAY" << std::endl;
            return status;
        }
        if (status == WindowedLoop::kExitNoOpenGl) {
            std::cerr << "citybus: this graphics driver has no OpenGL 3.3; run with --headless to play "
                         "without a window"
                      << std::endl;
            return status;
        }
        if (status != WindowedLoop::kExitOk) return status;
        ranWindowed = true;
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
            ApplySettings(app);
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
