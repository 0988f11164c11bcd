#pragma once

namespace citybus {

/// The exit statuses of the citybus executable; the README's command-line section lists them.
enum class ExitCode : int {
    Ok = 0,
    NoPayout = 1,         ///< the autoplay ended without a payout, or the first scene did not load
    BadInput = 2,         ///< a bad command line, or content that does not load
    DataDirUnusable = 3,  ///< the data directory cannot be made, or another citybus uses it
    NoWindow = 4,         ///< no display or no OpenGL 3.3 (the game then runs headless instead)
    ScreenshotFailed = 5, ///< the PNG could not be written
    NotSaved = 6,         ///< the autoplay's progress could not be saved
};

constexpr int ToStatus(ExitCode code) { return static_cast<int>(code); }

} // namespace citybus
