#pragma once

#include "platform/Component.h"

namespace citybus {

/// The player's bus.
class PlayerController : public ComponentOf<PlayerController> {
    CITYBUS_COMPONENT(PlayerController)
public:
    // Run-time state that neighbours read and write.
    float pessengerComfort = 100.0f; ///< passenger comfort, 100 at the start of a route; the payout reads it
};

} // namespace citybus
