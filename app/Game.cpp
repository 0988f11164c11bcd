#include "app/Game.h"

#include "app/Autopilot.h"
#include "app/DataDirectory.h"
#include "app/ExitCode.h"
#include "app/InstallPaths.h"
#include "app/PlayerControls.h"
#include "app/RunLog.h"
#include "app/SettingsApplier.h"
#include "app/UserDirectories.h"
#include "app/WindowedLoop.h"
#include "app/WindowedModule.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/null/NullAudioBackend.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"
#include "platform/widgets/Text.h"
#include "scenes/GameContent.h"
#include "state/GameSettings.h"
#include "state/PrefKeys.h"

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

/// SIGINT, SIGTERM and SIGHUP are blocked and polled once a frame, so quitting by signal goes
/// through the same clean path as the quit button (the store is flushed, the summary printed)
/// without a handler or a global. A signal taken is consumed, so none is left pending to kill the
/// process when the mask is restored.
class SignalWatch {
public:
    SignalWatch() {
        sigemptyset(&m_set);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&m_set, signal);
        pthread_sigmask(SIG_BLOCK, &m_set, &m_previous);
    }
    ~SignalWatch() {
        while (Take() > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    bool Raised() {
        if (m_raised == 0) m_raised = std::max(0, Take());
        return m_raised != 0;
    }

private:
    int Take() const {
        const timespec now{0, 0};
        return sigtimedwait(&m_set, nullptr, &now);
    }

    sigset_t m_set{};
    sigset_t m_previous{};
    int m_raised = 0;
};

/// Progress a store holds, for the backups to keep the best: cash plus what the owned buses cost.
int64_t ProgressOf(const SqlitePreferenceBackend::StoredValues& values, const Content& content) {
    const auto value = [&values](std::string_view key) {
        const auto it = values.find(key);
        return it == values.end() ? int64_t{0} : int64_t{it->second};
    };
    int64_t progress = value(keys::kTotalCash);
    for (std::size_t bus = 0; bus < content.buses.size(); ++bus)
        if (value(keys::PlayerLockKey(static_cast<int>(bus))) == 1)
            progress += static_cast<int64_t>(content.buses[bus].price);
    return progress;
}

void DumpUi(Scene& scene) {
    std::cout << "scene\t" << scene.GetName() << "\n";
    for (Text* label : scene.FindObjectsOfType<Text>())
        if (label->IsActiveAndEnabled())
            std::cout << label->GetGameObject().Path() << "\t" << label->text << "\n";
}

} // namespace

int RunGame(const CommandLine& line) {
    // From the start, so a signal during loading still ends through the summary.
    SignalWatch signals;
    std::string error;
    const std::string contentDir =
        ResolveContentDirectory(line.contentDir, ContentCandidates(ExecutableDirectory()), error);
    if (contentDir.empty()) {
        std::cerr << "citybus: " << error << std::endl;
        return ToStatus(ExitCode::BadInput);
    }
    const std::string dataDir = ResolveDataDirectory(line.dataDir);

    // Each launch its own cities and passengers; the log keeps the seed so a run can be repeated.
    ApplicationOptions options;
    options.seed = line.seed.value_or(static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch() / std::chrono::nanoseconds(1)));
    Application app(options);
    Logger& log = app.GetLog();

    // The windowed module is loaded and SDL's video started before any other thread exists: while
    // the process has one thread the C library reads files without locking, and opening the
    // display reads the input method's compose table (half a megabyte) a character at a time.
    std::string moduleError;
    std::optional<WindowedModule> module;
    WindowedGame game;
    if (!line.headless) {
        module = LoadWindowedModule(moduleError);
        if (module) module->prepare(&game);
    }
    const std::optional<GameContent> content = LoadGameContent(contentDir, error);
    if (!content) {
        std::cerr << "citybus: bad content: " << error << std::endl;
        return ToStatus(ExitCode::BadInput);
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    log.SetEchoToStderr(!line.autoplay);
    // The run's header names the seed, so a run can be repeated with --seed.
    if (OpenRunLog(log, ResolveStateDirectory(line.dataDir), options.seed))
        std::cout << "citybus: log file " << log.FilePath() << std::endl;
    log.Info("random seed " + std::to_string(options.seed) + " (repeat with --seed)");

    SqlitePreferenceBackend::Options storeOptions;
    storeOptions.progress = [&content](const SqlitePreferenceBackend::StoredValues& values) {
        return ProgressOf(values, content->content);
    };
    auto opened = SqlitePreferenceBackend::Open(dataDir, log, std::move(storeOptions));
    if (!opened) {
        std::cerr << "citybus: " << opened.refusal << std::endl;
        return ToStatus(ExitCode::DataDirUnusable);
    }
    app.GetPrefs().Attach(std::move(opened.backend), log);
    app.Slot<GameSettings>().Load(app.GetPrefs());
    ApplySettings(app);

    RegisterGameScenes(app.GetSceneManager(), *content);
    if (!app.LoadScene("MainMenu")) return ToStatus(ExitCode::NoPayout);
    GameSettings& settings = app.Slot<GameSettings>();

    std::optional<Autopilot> autopilot;
    if (line.autoplay)
        autopilot.emplace(app, *content, Autopilot::Plan{line.bus, line.country, line.route, 3});

    bool ranWindowed = false;
    if (!line.headless) {
        game.app = &app;
        game.line = &line;
        game.settings = &settings;
        game.contentDir = contentDir;
        game.dataDir = dataDir;
        game.screenshotDir = ResolveScreenshotDirectory(line.dataDir, dataDir);
        game.stopRequested = [&] { return signals.Raised(); };
        game.onFocusChanged = [&](bool focused) { PauseOnFocusLoss(app, focused); };
        game.beforeStep = [&] {
            ApplySettings(app);
            if (autopilot)
                autopilot->BeforeFrame();
            else
                ApplyPlayerControls(app);
        };
        if (!module) {
            std::cerr << "citybus: " << moduleError << "; run with --headless to play without a window"
                      << std::endl;
            return WindowedLoop::kExitNoWindow;
        }
        const int status = module->run(&game);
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
        PreferenceStore& prefs = app.GetPrefs();
        const bool saved = prefs.IsPersistent() && prefs.PendingCount() == 0;
        const std::string progress =
            saved ? "saved in " + prefs.Describe() : "not saved (" + prefs.LastError() + ")";
        std::cout << autopilot->Summary(progress) << std::flush;
        if (!autopilot->PaidOut()) return ToStatus(ExitCode::NoPayout);
        return ToStatus(saved ? ExitCode::Ok : ExitCode::NotSaved);
    }
    return ToStatus(ExitCode::Ok);
}

} // namespace citybus
