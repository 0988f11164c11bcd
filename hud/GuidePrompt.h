#pragma once

#include <string>

namespace citybus {

/// What the driving screen knows about the route at one moment; `GuidePrompt` turns it into the
/// one line that says what to do next.
struct GuideFacts {
    bool driverAboard = false; ///< the intro has handed the bus over
    bool driverSeated = false; ///< the walking driver has got in; the engine is still to start
    bool routeBoardOpen = false;
    bool tollWaiting = false; ///< a toll plaza holds the bus until paid
    bool arrived = false;     ///< the end stop has taken the passengers
    bool cutScene = false;
    bool stuck = false;          ///< pushing against something without moving
    bool stuckInReverse = false; ///< ... with the gearbox in reverse: the way out is forwards
    int routeSelected = 0;       ///< the "RouteSelected" state: 0 none, 1 chosen, 2 boarded
    bool inStartStop = false;    ///< inside the start stop's bay
    bool inEndStop = false;      ///< inside the end stop's bay
    bool nearStartStop = false;  ///< close enough to see the start stop's bay
    bool nearEndStop = false;    ///< close enough to see the end stop's bay
    float speed = 0.0f;          ///< m/s
    std::string destination;     ///< the end stop's city
};

/// The bus counts as stopped below this speed, as the stops do.
inline constexpr float kGuideStoppedBelow = 1.0f; ///< m/s

/// The prompt line for these facts.
std::string GuidePrompt(const GuideFacts& facts);

} // namespace citybus
