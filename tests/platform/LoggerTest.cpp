/*
 * Checks where log lines end up: on stderr, in a file opened for appending, or among the captured
 * lines that HasLine searches. Each test sets up its own Logger, switches the echo as it needs and
 * looks at the resulting text.
 */
#include "platform/Logger.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace citybus {
namespace {

namespace fs = std::filesystem;

TEST(LoggerTest, WarningsAndErrorsReachStderrEvenWithTheEchoOff) {
    Logger log;
    log.SetEchoToStderr(false);
    testing::internal::CaptureStderr();
    log.Info("routine");
    log.Warning("careful");
    log.Error("broken");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: careful\nerror: broken\n");

    log.SetEchoToStderr(true);
    testing::internal::CaptureStderr();
    log.Info("routine");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "routine\n");
}

TEST(LoggerTest, TheLogFileAppendsAndIsNotInheritedByStartedPrograms) {
    test::TempDir tmp;
    const std::string path = tmp / "citybus.log";
    // The temporary stream closes at the end of this statement, so its line is in the file before
    // the logger opens it.
    std::ofstream(path) << "earlier run\n";
    Logger log;
    log.SetEchoToStderr(false);
    ASSERT_TRUE(log.OpenFile(path));
    log.Info("started");

    int flags = -1;
    // On Linux each entry here is a link named after an open descriptor; the one leading to the
    // log file gives the number for fcntl.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(entry.path(), ec) == fs::path(path))
            flags = fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
    }
    ASSERT_NE(flags, -1) << "the log file is not open";
    EXPECT_TRUE(flags & FD_CLOEXEC);

    // Read while the logger still has the file open, so the line must already have been written
    // out.
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier run\nstarted\n");
}

TEST(LoggerTest, AnUnopenableLogFileIsReportedWithTheReason) {
    Logger log;
    log.SetEchoToStderr(false);
    log.SetCapture(true);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(log.OpenFile("/nonexistent-dir/citybus.log"));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.HasLine("cannot open log file /nonexistent-dir/citybus.log: No such file or directory"));
}

} // namespace
} // namespace citybus
