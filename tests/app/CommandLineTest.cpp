/*
 * Checks how a list of arguments becomes a set of options, or a one-line error and no result.
 * Options are tried with a separate value and with an equals sign, at the edges of their ranges
 * and with malformed values. The last test holds the help text and the README to the same list of
 * controls, so a changed default key has to be written into the README as well.
 */
#include "app/CommandLine.h"

#include "state/ControlsText.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace citybus {
namespace {

TEST(CommandLine, FlagsAndErrors) {
    std::string error;
    // The list starts with the first option; the program name is not part of it.
    auto line = ParseCommandLine({"--headless", "--frames", "60", "--data-dir", "/tmp/x", "--fast"}, error);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->headless);
    EXPECT_TRUE(line->fast);
    EXPECT_EQ(line->frames, 60);
    EXPECT_EQ(line->dataDir, "/tmp/x");
    line = ParseCommandLine({"--autoplay", "--bus", "1", "--country", "6", "--route", "3", "--size",
                             "800x600", "--vsync", "off", "--content", "c", "--dump-ui", "--render-scale",
                             "0.75", "--seed", "18446744073709551615"},
                            error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->autoplay && line->dumpUi);
    EXPECT_EQ(line->vsync, false);
    EXPECT_EQ(line->bus, 1);
    EXPECT_EQ(line->country, 6);
    EXPECT_EQ(line->route, 3);
    EXPECT_EQ(line->width, 800);
    EXPECT_EQ(line->height, 600);
    EXPECT_EQ(line->contentDir, "c");
    EXPECT_EQ(line->renderScale, 0.75f);
    // This is 2 to the power of 64 minus 1, the largest unsigned 64-bit value, so the seed must be
    // read at full width and without a sign.
    EXPECT_EQ(line->seed, 18446744073709551615u);

    struct Row {
        std::vector<std::string> args;
        const char* error;
    };
    // A value option takes the next argument even when it starts with a dash, so -3 is a bad
    // number and not an unknown option. Trailing letters are refused: 12x is not read as 12. An
    // equals sign with nothing after it is an empty value, which differs from a missing one. An
    // unknown option is named without its value.
    const Row rows[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames needs a whole number, 0 or more, not \"-3\""},
        {{"--frames", "12x"}, "--frames needs a whole number, 0 or more, not \"12x\""},
        {{"--frames="}, "--frames needs a whole number, 0 or more, not \"\""},
        {{"--data-dir", ""}, "--data-dir needs a directory"},
        {{"--data-dir="}, "--data-dir needs a directory"},
        {{"--size", "1280by720"}, "--size needs WIDTHxHEIGHT such as 1280x720, not \"1280by720\""},
        // The range is stated, both ends.
        {{"--size", "10x10"}, "--size 10x10 is out of range: from 320x240 to 16384x16384"},
        {{"--size=100x100"}, "--size 100x100 is out of range: from 320x240 to 16384x16384"},
        {{"--size=20000x720"}, "--size 20000x720 is out of range: from 320x240 to 16384x16384"},
        {{"--vsync", "maybe"}, "--vsync needs on or off, not \"maybe\""},
        {{"--route", "x"}, "--route needs a whole number, 0 or more, not \"x\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--bogus=3"}, "unknown option \"--bogus\""},
        {{"--render-scale", "0.1"}, "--render-scale needs a number from 0.25 to 1, not \"0.1\""},
        {{"--render-scale", "1.5"}, "--render-scale needs a number from 0.25 to 1, not \"1.5\""},
        {{"--seed", "-1"}, "--seed needs a whole number, 0 to 18446744073709551615, not \"-1\""},
        {{"--seed", "x"}, "--seed needs a whole number, 0 to 18446744073709551615, not \"x\""},
        {{"--render-scale", "half"}, "--render-scale needs a number from 0.25 to 1, not \"half\""},
    };
    for (const Row& row : rows) {
        // Every row needs at least one argument, since front is undefined on an empty list.
        SCOPED_TRACE(row.args.front());
        // Cleared so that a message left by the row before cannot pass for this one.
        error.clear();
        EXPECT_FALSE(ParseCommandLine(row.args, error));
        EXPECT_EQ(error, row.error);
    }
}

TEST(CommandLine, ValuesMayFollowAnEqualsSign) {
    std::string error;
    const auto line = ParseCommandLine({"--size=1280x720", "--frames=7", "--data-dir=/tmp/a=b", "--vsync=off",
                                        "--render-scale=0.5", "--content", "x=y"},
                                       error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->width, 1280);
    EXPECT_EQ(line->height, 720);
    EXPECT_EQ(line->frames, 7);
    EXPECT_EQ(line->dataDir, "/tmp/a=b") << "only the first '=' splits";
    EXPECT_EQ(line->vsync, false);
    EXPECT_EQ(line->renderScale, 0.5f);
    EXPECT_EQ(line->contentDir, "x=y") << "a separate value is taken whole";
}

TEST(CommandLine, HelpAndTheReadmeListTheSameControls) {
    std::ifstream in(std::string(CITYBUS_CONTENT_DIR) + "/../README.md");
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops here when the README is not found; otherwise each control line would be reported as
    // lacking.
    ASSERT_FALSE(readme.empty());
    const std::string help = UsageText();
    // Every control line of --help, as printed, is in the README's CONTROLS block.
    std::istringstream lines(ControlsText(KeyBindings::Defaults()));
    std::string line;
    std::getline(lines, line); // the heading
    while (std::getline(lines, line)) {
        // The line has to appear with the same spacing as printed, so aligning the columns
        // differently in the README fails too. A blank line matches anywhere.
        EXPECT_NE(help.find(line), std::string::npos) << line;
        EXPECT_NE(readme.find(line), std::string::npos) << "README lacks: " << line;
    }
    EXPECT_NE(help.find("CONTROLS"), std::string::npos);
    // These fixed texts still catch an empty list of controls, for which the loop above would
    // check nothing.
    EXPECT_NE(help.find("Up / W"), std::string::npos);
    EXPECT_NE(help.find("SDL_GAMECONTROLLERCONFIG"), std::string::npos);
}

} // namespace
} // namespace citybus
