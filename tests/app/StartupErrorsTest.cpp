#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

struct GameRun {
    int status = -1;
    std::string output; ///< stdout and stderr together
};

GameRun RunCitybus(const citybus::test::TempDir& dir, const std::string& environment,
                   const std::string& arguments) {
    const std::string out = dir / "out.txt";
    // Mesa and SDL keep allocations until exit; the sanitizer build must not call that a failure.
    const std::string command = "env " + environment + " ASAN_OPTIONS=detect_leaks=0 " + CITYBUS_EXE + " " +
                                arguments + " --data-dir " + (dir / "data") + " >" + out + " 2>&1 </dev/null";
    const int raw = std::system(command.c_str());
    GameRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

// A game that cannot show itself must say so and fail, never play on invisibly.
TEST(StartupErrors, NoDisplayFailsWithTheMessage) {
    citybus::test::TempDir dir;
    const GameRun run = RunCitybus(dir, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 3");
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_NE(run.output.find("citybus: no display: run with --headless, or set DISPLAY\n"),
              std::string::npos)
        << run.output;
}

TEST(StartupErrors, AnOpenGl21DriverFailsWithTheMessage) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer build leaves GL drivers out (see tests/CMakeLists.txt)";
#endif
    citybus::test::TempDir dir;
    // The offscreen driver has no message box, so nothing waits for a click here.
    const GameRun run =
        RunCitybus(dir, "SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=2.1", "--frames 3");
    EXPECT_EQ(run.status, 7) << run.output;
    EXPECT_NE(run.output.find("no OpenGL 3.3"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("first frame shown"), std::string::npos) << run.output;
}

TEST(StartupErrors, HeadlessNeedsNoDisplay) {
    citybus::test::TempDir dir;
    const GameRun run = RunCitybus(dir, "-u DISPLAY -u WAYLAND_DISPLAY", "--headless --fast --frames 3");
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace
