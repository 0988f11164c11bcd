#pragma once

namespace citybus {

/// The exit statuses of the citybus executable; the README's command-line section lists them.
enum class ExitCode : int {
    Ok = 0,
    NoPayout = 1,         ///< the autoplay ended without a payout, or the first scene did not load
    BadInput = 2,         ///< a bad command line, or content that does not load
    DataDirUnusable = 3,  ///< the data directory cannot be made, or another citybus uses it
    NoWindow = 4,         ///< no display without --headless, or the display refused the window
    ScreenshotFailed = 5, ///< the PNG could not be written
    NotSaved = 6,         ///< the autoplay's progress could not be saved
    NoOpenGl = 7,         ///< the graphics driver has no OpenGL 3.3 core (said in a message box too)
};

constexpr int ToStatus(ExitCode code) { return static_cast<int>(code); }

} // namespace citybus
