#include "platform/physics/RecordBlocks.h"

#include <gtest/gtest.h>
#include <vector>

namespace citybus::test {
namespace {

// Callbacks may register colliders while a record is held: one joining must never move the others.
TEST(RecordBlocks, RecordsStayPutAndKeepTheirValuesAcrossBlocksAsMoreJoin) {
    RecordBlocks<int, 4> records;
    std::vector<int*> held;
    for (int i = 0; i < 11; ++i) {
        int& record = records.emplace_back();
        EXPECT_EQ(record, 0) << i; // fresh
        record = 100 + i;
        held.push_back(&record);
    }
    ASSERT_EQ(records.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(&records[static_cast<std::size_t>(i)], held[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(records[static_cast<std::size_t>(i)], 100 + i) << i;
    }
}

} // namespace
} // namespace citybus::test
