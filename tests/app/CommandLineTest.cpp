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
    };
    for (const Row& row : rows) {
        error.clear();
        EXPECT_FALSE(ParseCommandLine(row.args, error));
        EXPECT_EQ(error, row.error);
    }
}

} // namespace
} // namespace citybus
