#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

int RunCitybus(const std::string& arguments) {
    const int status = std::system((std::string(CITYBUS_EXE) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/citybus-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(HeadlessRun, SixtyFramesExitCleanlyAndCreateTheStore) {
    EXPECT_EQ(RunCitybus("--headless --frames 60 --data-dir " + dir.string()), 0);
    EXPECT_TRUE(fs::exists(dir / "prefs.db"));
    EXPECT_TRUE(fs::exists(dir / "citybus.log"));
}

TEST_F(HeadlessRun, UnknownFlagPrintsUsageAndFails) {
    EXPECT_EQ(RunCitybus("--no-such-flag"), 2);
    EXPECT_EQ(RunCitybus("--help"), 0);
    EXPECT_EQ(RunCitybus("--version"), 0);
}

} // namespace
