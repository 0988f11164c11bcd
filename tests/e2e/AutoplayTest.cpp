#include "tests/e2e/AutoplayHarness.h"

namespace citybus::test {
namespace {

class Autoplay : public AutoplayHarness {};

TEST_F(Autoplay, FreshInstallationPlaysOneRouteToItsPayout) {
    Autopilot pilot(app, *content, Autopilot::Plan{0, 2, 1, 1});
    const bool finished = Play(pilot, 900.0f);
    EXPECT_TRUE(finished) << State();
    EXPECT_TRUE(pilot.PaidOut()) << State() << "\n" << pilot.Summary();
}

} // namespace
} // namespace citybus::test
