/*
 * Checks that WebOpener starts an opener for https addresses only and reports failure without
 * stopping the game. Most tests swap in a launcher that records its arguments; the last one starts
 * real processes.
 */
#include "platform/WebOpener.h"
#include "platform/Application.h"

#include <gtest/gtest.h>

namespace citybus::test {
namespace {

class WebOpenerTest : public ::testing::Test {
protected:
    WebOpenerTest() : app(ApplicationOptions{1, false, true}) {
        WebOpener::SetLauncher(app, [this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return failure;
        });
    }

    Application app;
    std::vector<std::vector<std::string>> launched;
    // What the launcher returns: empty means started, any other text is the reason for the
    // failure.
    std::string failure;
};

TEST_F(WebOpenerTest, AnAddressThatIsNotHttpsIsRefusedAndNothingStarts) {
    // Besides other schemes this covers an https address with nothing after the slashes, and text
    // that merely contains one further on.
    for (const char* url : {"http://example.com", "ftp://example.com/file", "file:///etc/passwd", "https://",
                            "", "--help https://example.com"}) {
        SCOPED_TRACE(url);
        app.GetLog().ClearCaptured();
        EXPECT_FALSE(WebOpener::Open(app, url));
        EXPECT_EQ(app.GetLog().CountStartingWith("WebOpener: refused"), 1);
    }
    EXPECT_TRUE(launched.empty());
}

TEST_F(WebOpenerTest, AnHttpsAddressGoesToTheOpenerAsOneArgument) {
    // Spaces, semicolon and "$(id)" must arrive unchanged in a single argument, with no shell to
    // split or expand them.
    EXPECT_TRUE(WebOpener::Open(app, "https://example.com/a page?x=1;y=$(id)"));
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{
                            {"xdg-open", "https://example.com/a page?x=1;y=$(id)"}}));
}

TEST_F(WebOpenerTest, AFailedStartIsLoggedAndTheGameGoesOn) {
    failure = "xdg-open: No such file or directory";
    EXPECT_FALSE(WebOpener::Open(app, "https://example.com"));
    EXPECT_EQ(app.GetLog().CountStartingWith("WebOpener: could not open https://example.com"), 1);
}

TEST(WebOpenerSpawnTest, AMissingProgramIsReportedNotFatal) {
    // The real launcher needs the standard "true" command on the machine running the tests.
    const WebOpener::Launcher spawn = WebOpener::SpawnLauncher();
    EXPECT_NE(spawn({"citybus-no-such-opener-program"}), "");
    EXPECT_EQ(spawn({"true"}), "");
}

} // namespace
} // namespace citybus::test
