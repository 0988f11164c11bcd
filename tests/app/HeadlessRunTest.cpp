#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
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

TEST_F(HeadlessRun, BrokenContentStopsBeforeTheFirstFrameWithOneLineAndStatusTwo) {
    const fs::path content = dir / "content";
    fs::create_directories(content);
    for (const char* name : {"catalogue.json", "buses.json", "world.json", "settings.json"})
        fs::copy(fs::path(CITYBUS_CONTENT_DIR) / name, content / name);
    {
        std::ofstream broken(content / "buses.json");
        broken << "{\"buses\": [{\"name\": \"Only\"}]}";
    }
    const std::string out = (dir / "out.txt").string();
    const int status =
        std::system((std::string(CITYBUS_EXE) + " --headless --fast --frames 5 --data-dir " +
                     (dir / "data").string() + " --content " + content.string() + " >" + out + " 2>&1")
                        .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "citybus: bad content: buses.json: buses[0].price: missing\n");
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.db")) << "nothing starts on bad content";
}

TEST_F(HeadlessRun, AutoplayPlaysAFreshInstallationToAPayout) {
    const std::string out = (dir / "out.txt").string();
    const int status = std::system((std::string(CITYBUS_EXE) + " --headless --autoplay --fast --data-dir " +
                                    (dir / "data").string() + " >" + out + " 2>&1")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("autoplay: route paid out"), std::string::npos) << text;
    EXPECT_NE(text.find("cash before: 10000"), std::string::npos) << text;
}

TEST_F(HeadlessRun, UnknownFlagPrintsUsageAndFails) {
    EXPECT_EQ(RunCitybus("--no-such-flag"), 2);
    EXPECT_EQ(RunCitybus("--help"), 0);
    EXPECT_EQ(RunCitybus("--version"), 0);
}

} // namespace

namespace {

/// The autopilot's summary of one headless run, without the log-file line.
std::string AutoplaySummary(const fs::path& dir, const std::string& arguments) {
    fs::remove_all(dir / "data");
    const std::string out = (dir / "out.txt").string();
    const int status = std::system((std::string(CITYBUS_EXE) + " --headless --autoplay --fast --data-dir " +
                                    (dir / "data").string() + " " + arguments + " >" + out + " 2>/dev/null")
                                       .c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << arguments;
    std::ifstream in(out);
    std::string summary;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("citybus: log file")) summary += line + "\n";
    return summary;
}

std::string RouteOf(const std::string& summary) {
    const auto at = summary.find("route:");
    return at == std::string::npos ? "" : summary.substr(at, summary.find('\n', at) - at);
}

// Country 5 picks its city at random: the seed decides which, and the same seed repeats the run.
TEST_F(HeadlessRun, TheSeedPicksTheRandomCityAndTheSameSeedRepeatsTheRunExactly) {
    const std::string first = AutoplaySummary(dir, "--country 5 --seed 11");
    EXPECT_EQ(AutoplaySummary(dir, "--country 5 --seed 11"), first);
    std::set<std::string> routes{RouteOf(first)};
    for (int seed = 1; seed <= 5; ++seed)
        routes.insert(RouteOf(AutoplaySummary(dir, "--country 5 --seed " + std::to_string(seed))));
    EXPECT_GE(routes.size(), 2u) << "six seeds, one city";
    EXPECT_FALSE(RouteOf(first).empty()) << first;
}

} // namespace
