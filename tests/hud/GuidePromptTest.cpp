/*
 * Checks the prompt text chosen from a snapshot of facts. The function is called directly with a
 * plain struct, so no scene or frame is needed. Rows that set two competing facts at once fix
 * which of them wins.
 */
#include "hud/GuidePrompt.h"

#include <gtest/gtest.h>

namespace citybus::test {
namespace {

TEST(GuidePrompt, SaysTheNextStepAndTheMoreUrgentFactWins) {
    // Builds the common start for the rows: driver aboard, bound for Leeds, the rest at its
    // defaults. The row's change is applied last, so it can undo the baseline, as the intro rows
    // do with driverAboard.
    auto facts = [](auto change) {
        GuideFacts f;
        f.driverAboard = true;
        f.destination = "Leeds";
        change(f);
        return f;
    };
    struct Row {
        const char* name;
        GuideFacts facts;
        const char* prompt;
    };
    // The open board beats standing in the bay and gives an empty prompt, and a waiting toll beats
    // being stuck. With a route selected, cutScene alone reads as boarding; adding arrived turns
    // it into getting off.
    const Row rows[] = {
        {"intro, driver walking", facts([](GuideFacts& f) { f.driverAboard = false; }),
         "Your driver is getting on"},
        {"intro, driver seated", facts([](GuideFacts& f) { f.driverAboard = false, f.driverSeated = true; }),
         "Starting the engine"},
        {"no route, far off", facts([](GuideFacts&) {}), "Drive to the bus stop"},
        {"no route, stop in sight", facts([](GuideFacts& f) { f.nearStartStop = true; }), "Stop in the bay"},
        {"in the bay, rolling", facts([](GuideFacts& f) { f.inStartStop = true, f.speed = 3.0f; }),
         "Slow down to stop"},
        {"in the bay at exactly the stop speed: still rolling",
         facts([](GuideFacts& f) { f.inStartStop = true, f.speed = 1.0f; }), "Slow down to stop"},
        {"board open", facts([](GuideFacts& f) { f.routeBoardOpen = true, f.inStartStop = true; }), ""},
        {"boarding", facts([](GuideFacts& f) { f.routeSelected = 2, f.cutScene = true; }),
         "Passengers boarding"},
        {"riding", facts([](GuideFacts& f) { f.routeSelected = 2; }), "Drive to Leeds"},
        {"toll before anything but the board",
         facts([](GuideFacts& f) { f.routeSelected = 2, f.tollWaiting = true, f.stuck = true; }),
         "Pay the toll"},
        {"stuck while riding", facts([](GuideFacts& f) { f.routeSelected = 2, f.stuck = true; }),
         "Reverse to get free"},
        {"stuck backing up",
         facts([](GuideFacts& f) { f.routeSelected = 2, f.stuck = true, f.stuckInReverse = true; }),
         "Drive forward to get free"},
        {"end stop in sight", facts([](GuideFacts& f) { f.routeSelected = 2, f.nearEndStop = true; }),
         "Stop at Leeds"},
        {"in the end bay, rolling",
         facts([](GuideFacts& f) { f.routeSelected = 2, f.inEndStop = true, f.speed = 2; }),
         "Slow down to stop"},
        {"arrived", facts([](GuideFacts& f) { f.routeSelected = 2, f.cutScene = true, f.arrived = true; }),
         "Passengers getting off"},
    };
    // The row's name is printed on a mismatch, and the loop carries on to the remaining rows.
    for (const Row& row : rows)
        EXPECT_EQ(GuidePrompt(row.facts), row.prompt) << row.name;
}

} // namespace
} // namespace citybus::test
