#pragma once

#include <functional>
#include <memory>
#include <string>

namespace citybus {

class Application;
struct CommandLine;
struct GameSettings;

/// What the windowed game takes from the launch: the loaded game, where its files are, and what
/// runs around each step.
struct WindowedGame {
    Application* app = nullptr;
    const CommandLine* line = nullptr;
    const GameSettings* settings = nullptr;
    std::string contentDir;
    std::string dataDir;
    std::string screenshotDir;                ///< where F12 saves screenshots
    std::function<bool()> stopRequested;      ///< polled once a frame (the signal watch)
    std::function<void()> beforeStep;         ///< settings, then the autopilot or the player's controls
    std::function<void(bool)> onFocusChanged; ///< the window gained (true) or lost the keyboard
    /// What `PrepareWindowedGame` started (SDL's video, the window icon), held until the game ends.
    std::shared_ptr<void> started;
};

/// The symbol the windowed module exports its entry under: `int (WindowedGame*)`.
inline constexpr const char* kWindowedGameEntry = "citybus_run_windowed_game";
using WindowedGameEntry = int (*)(WindowedGame*);

/// The symbol the module exports its early start under: `void (WindowedGame*)`.
inline constexpr const char* kWindowedPrepareEntry = "citybus_prepare_windowed_game";
using WindowedPrepareEntry = void (*)(WindowedGame*);

/// Starts what needs nothing of the loaded game, on the main thread before the game is loaded and
/// before any other thread is started: SDL's video (the display connection), then the window
/// icon on a worker.
void PrepareWindowedGame(WindowedGame& game);

/// Opens the window with the sound device and plays until it closes; the exit status, one of
/// `WindowedLoop`'s.
int RunWindowedGame(WindowedGame& game);

} // namespace citybus
