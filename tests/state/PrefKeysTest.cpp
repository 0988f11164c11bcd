/*
 * Checks how PlayerLockKey builds its key from an index, and that a negative index ends the
 * process.
 */
#include "state/PrefKeys.h"

#include <gtest/gtest.h>

namespace citybus::keys {
namespace {

TEST(PrefKeysTest, PlayerLockKeyAppendsTheDecimalIndexWithoutPadding) {
    EXPECT_EQ(PlayerLockKey(12), "PlayerLock12");
    EXPECT_EQ(PlayerLockKey(0), std::string(kPlayerLock) + "0");
    EXPECT_DEATH(PlayerLockKey(-1), "never negative");
}

} // namespace
} // namespace citybus::keys
