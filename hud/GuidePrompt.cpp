#include "hud/GuidePrompt.h"

namespace citybus {

std::string GuidePrompt(const GuideFacts& facts) {
    // The intro takes a while before the controls show: say what the player is waiting for.
    if (!facts.driverAboard) return facts.driverSeated ? "Starting the engine" : "Your driver is getting on";
    if (facts.arrived) return "Passengers getting off";
    if (facts.routeBoardOpen) return ""; // the board's own title says it, and the line would show through
    if (facts.tollWaiting) return "Pay the toll";
    const bool boarded = facts.routeSelected == 2;
    if (boarded && facts.cutScene) return "Passengers boarding";
    if (facts.stuck) return facts.stuckInReverse ? "Drive forward to get free" : "Reverse to get free";
    const bool moving = facts.speed >= kGuideStoppedBelow;
    if (!boarded) {
        if (facts.inStartStop && moving) return "Slow down to stop";
        return facts.inStartStop || facts.nearStartStop ? "Stop in the bay" : "Drive to the bus stop";
    }
    if (facts.inEndStop && moving) return "Slow down to stop";
    if (facts.inEndStop || facts.nearEndStop) return "Stop at " + facts.destination;
    return "Drive to " + facts.destination;
}

} // namespace citybus
