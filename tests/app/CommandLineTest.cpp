#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace citybus {
namespace {

TEST(CommandLine, FlagsAndErrors) {
    std::string error;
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
    EXPECT_FALSE(line->vsync);
    EXPECT_EQ(line->bus, 1);
    EXPECT_EQ(line->country, 6);
    EXPECT_EQ(line->route, 3);
    EXPECT_EQ(line->width, 800);
    EXPECT_EQ(line->height, 600);
    EXPECT_EQ(line->contentDir, "c");
    EXPECT_EQ(line->renderScale, 0.75f);
    EXPECT_EQ(line->seed, 18446744073709551615u);

    struct Row {
        std::vector<std::string> args;
        const char* error;
    };
    const Row rows[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames needs a whole number, not \"-3\""},
        {{"--frames", "12x"}, "--frames needs a whole number, not \"12x\""},
        {{"--data-dir", ""}, "--data-dir needs a directory"},
        {{"--size", "1280by720"}, "--size needs WIDTHxHEIGHT, not \"1280by720\""},
        {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT, not \"10x10\""},
        {{"--vsync", "maybe"}, "--vsync needs on or off, not \"maybe\""},
        {{"--route", "x"}, "--route needs a whole number, not \"x\""},
        {{"--render-scale", "0.1"}, "--render-scale needs a number from 0.25 to 1, not \"0.1\""},
        {{"--render-scale", "1.5"}, "--render-scale needs a number from 0.25 to 1, not \"1.5\""},
        {{"--seed", "-1"}, "--seed needs a whole number, not \"-1\""},
        {{"--seed", "x"}, "--seed needs a whole number, not \"x\""},
        {{"--render-scale", "half"}, "--render-scale needs a number from 0.25 to 1, not \"half\""},
    };
    for (const Row& row : rows) {
        error.clear();
        EXPECT_FALSE(ParseCommandLine(row.args, error));
        EXPECT_EQ(error, row.error);
    }
}

} // namespace
} // namespace citybus
