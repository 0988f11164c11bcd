/*
 * Checks what a run leaves on disk and where it goes: the log with its one older copy, the
 * numbered screenshot name, and the directories picked from the data flag and environment
 * variables. Each test makes its own temporary directory and compares the files or paths found
 * with the expected ones. The directory test changes the environment of the whole process, so it
 * sets or clears the variables it depends on before each lookup.
 */
#include "app/RunLog.h"
#include "app/ScreenshotName.h"
#include "app/UserDirectories.h"
#include "platform/Logger.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace citybus {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Logger lives only for this call, so each call stands for one complete run and the caller
// reads the file after its logger is gone. A failed ASSERT_TRUE leaves only this helper; the
// calling test goes on.
void PlayOneRun(const std::string& dir, const std::string& line) {
    Logger log;
    log.SetEchoToStderr(false);
    ASSERT_TRUE(OpenRunLog(log, dir, 42));
    log.Info(line);
}

TEST(RunLog, EachRunStartsAFileAndKeepsTheOneBefore) {
    test::TempDir dir;
    PlayOneRun(dir.Path(), "first run");
    PlayOneRun(dir.Path(), "second run");
    PlayOneRun(dir.Path(), "third run");
    const std::string current = Read(dir / "citybus.log");
    const std::string previous = Read(dir / "citybus.log.1");
    EXPECT_NE(current.find("third run"), std::string::npos);
    EXPECT_EQ(current.find("second run"), std::string::npos);
    EXPECT_NE(previous.find("second run"), std::string::npos);
    EXPECT_EQ(previous.find("first run"), std::string::npos) << "only one old run is kept";
    // A header naming the run, then every line stamped with the time.
    const std::regex header(
        R"(^\d\d:\d\d:\d\d\.\d\d\d citybus \S+ started \d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d{4}, seed 42\n)");
    EXPECT_TRUE(std::regex_search(current, header)) << current;
    EXPECT_TRUE(std::regex_search(current, std::regex(R"(\n\d\d:\d\d:\d\d\.\d\d\d third run\n$)")))
        << current;
}

TEST(ScreenshotName, SameMomentGetsANumberedName) {
    test::TempDir dir;
    const auto when = std::chrono::system_clock::now();
    const std::string first = UniqueScreenshotPath(dir.Path(), when);
    EXPECT_TRUE(std::regex_match(first, std::regex(".*/citybus-\\d{8}-\\d{6}-\\d{3}\\.png"))) << first;
    // The name counts as taken only once a file stands there. The stream is a temporary, so the
    // file is closed before the next call looks for it.
    std::ofstream(first) << "x";
    const std::string second = UniqueScreenshotPath(dir.Path(), when);
    // The number goes before the four characters of ".png": x-001.png is followed by x-001-2.png.
    EXPECT_EQ(second, first.substr(0, first.size() - 4) + "-2.png");
}

// Environment in, directory out; each row sets its variables and clears the rest.
TEST(UserDirectories, StateAndPicturesFollowXdg) {
    test::TempDir home;
    struct Row {
        const char* comment;
        const char* stateHome;
        const char* pictures;
        const char* dataFlag;
        std::string state;
        std::string screenshots;
    };
    const std::string h = home.Path();
    const Row rows[] = {
        {"defaults", nullptr, nullptr, "", h + "/.local/state/citybus", "/data/screenshots"},
        {"XDG set", "/xs", "/pics", "", "/xs/citybus", "/pics/citybus"},
        {"relative XDG ignored", "rel", "rel", "", h + "/.local/state/citybus", "/data/screenshots"},
        {"--data-dir keeps a run together", "/xs", "/pics", "/d", "/d", "/data/screenshots"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.comment);
        setenv("HOME", h.c_str(), 1);
        // Nothing creates this directory, so a user-dirs.dirs belonging to the machine that runs
        // the test cannot change the expected defaults.
        setenv("XDG_CONFIG_HOME", (h + "/none").c_str(), 1);
        row.stateHome ? setenv("XDG_STATE_HOME", row.stateHome, 1) : unsetenv("XDG_STATE_HOME");
        row.pictures ? setenv("XDG_PICTURES_DIR", row.pictures, 1) : unsetenv("XDG_PICTURES_DIR");
        EXPECT_EQ(ResolveStateDirectory(row.dataFlag), row.state);
        EXPECT_EQ(ResolveScreenshotDirectory(row.dataFlag, "/data"), row.screenshots);
    }
    // xdg-user-dirs' file, as a desktop writes it.
    unsetenv("XDG_PICTURES_DIR");
    setenv("XDG_CONFIG_HOME", h.c_str(), 1);
    // HOME still holds the loop's last value, so $HOME/Bilder resolves inside the temporary
    // directory.
    std::ofstream(home / "user-dirs.dirs") << "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(ResolveScreenshotDirectory("", "/data"), h + "/Bilder/citybus");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_STATE_HOME");
}

} // namespace
} // namespace citybus
