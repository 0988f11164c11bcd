#include "state/PrefKeys.h"

#include <gtest/gtest.h>

namespace citybus::keys {
namespace {

TEST(PrefKeysTest, PlayerLockKeyAppendsTheDecimalIndexWithoutPadding) {
    EXPECT_EQ(PlayerLockKey(0), "PlayerLock0");
    EXPECT_EQ(PlayerLockKey(7), "PlayerLock7");
    EXPECT_EQ(PlayerLockKey(12), "PlayerLock12");
    EXPECT_THROW(PlayerLockKey(-1), std::out_of_range);
}

} // namespace
} // namespace citybus::keys
