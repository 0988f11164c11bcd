#include "app/WindowedGame.h"

#include "app/CommandLine.h"
#include "app/DeferredSound.h"
#include "app/GameIcon.h"
#include "app/WindowedLoop.h"
#include "platform/Application.h"
#include "platform/sdl/SdlVideo.h"
#include "state/GameSettings.h"

#include <future>

namespace citybus {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kIconSize = 64; ///< px

/// What the early start holds: the video subsystem up, the icon being drawn on a worker.
struct Started {
    SdlVideo video;
    std::future<RgbaImage> icon;
};
} // namespace

void PrepareWindowedGame(WindowedGame& game) {
    auto started = std::make_shared<Started>();
    started->icon = std::async(std::launch::async, [] { return GameIcon::Render(kIconSize); });
    game.started = std::move(started);
}

int RunWindowedGame(WindowedGame& game) {
    Application& app = *game.app;
    const CommandLine& line = *game.line;
    const GameSettings& settings = *game.settings;
    DeferredSound sound;
    WindowOptions window;
    window.width = line.width;
    window.height = line.height;
    window.fullscreen = line.fullscreen || settings.fullscreen;
    window.vsync = line.vsync.value_or(settings.vsync);
    window.renderScale = line.renderScale;
    if (!window.renderScale && settings.renderScale > 0) window.renderScale = settings.renderScale / 100.0f;
    window.gamepadMappingFiles = {game.contentDir + "/gamecontrollerdb.txt",
                                  game.dataDir + "/gamecontrollerdb.txt"};
    window.frames = line.frames;
    window.screenshotPath = line.screenshot;
    window.screenshotDir = game.screenshotDir;
    auto* started = static_cast<Started*>(game.started.get());
    window.icon = started ? started->icon.get() : GameIcon::Render(kIconSize);
    if (line.autoplay && line.fast) window.fixedFrameSeconds = kFrameSeconds;
    window.stopRequested = game.stopRequested;
    window.onFocusChanged = game.onFocusChanged;
    window.beforeStep = game.beforeStep;
    window.afterStep = [&] { sound.AfterStep(app); };
    return RunWindowed(app, window);
}

} // namespace citybus

/// The windowed module's early start, found by name and called before the game is loaded.
extern "C" __attribute__((visibility("default"))) void
citybus_prepare_windowed_game(citybus::WindowedGame* game) {
    citybus::PrepareWindowedGame(*game);
}

/// The windowed module's entry, found by name when the game opens a window.
extern "C" __attribute__((visibility("default"))) int citybus_run_windowed_game(citybus::WindowedGame* game) {
    return citybus::RunWindowedGame(*game);
}
