#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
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

TEST_F(HeadlessRun, ABadFlagPrintsOneLineAndFails) {
    EXPECT_EQ(RunCitybus("--no-such-flag"), 2);
    const std::string out = (dir / "out.txt").string();
    std::system((std::string(CITYBUS_EXE) + " --size=100x100 >" + out + " 2>&1").c_str());
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text,
              "citybus: --size 100x100 is out of range: from 320x240 to 16384x16384; try citybus --help\n");
    EXPECT_EQ(RunCitybus("--help"), 0);
    EXPECT_EQ(RunCitybus("--version"), 0);
}

} // namespace
