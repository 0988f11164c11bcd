#pragma once

#include "app/WindowedLoop.h"
#include "platform/Application.h"
#include "platform/Logger.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace citybus::test {

/// Opens the loop's window, once more after a short pause if the display refused (a display
/// that is still starting, or busy); on failure says why, from SDL's words in the log.
/// Use as `ASSERT_TRUE(OpenWindow(loop, app))`.
inline ::testing::AssertionResult OpenWindow(WindowedLoop& loop, Application& app) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (loop.Open()) return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    std::string why;
    for (const auto& line : app.GetLog().Captured())
        if (line.text.rfind("window:", 0) == 0 || line.text.rfind("render:", 0) == 0)
            why += "\n  " + line.text;
    return ::testing::AssertionFailure()
           << "no window opened after two tries (SDL_VIDEODRIVER="
           << (std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "")
           << ", DISPLAY=" << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")
           << "):" << (why.empty() ? std::string(" nothing logged") : why);
}

} // namespace citybus::test
