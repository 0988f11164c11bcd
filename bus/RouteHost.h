#pragma once

#include "platform/Component.h"

namespace citybus {

class GameObject;

/// What the bus and the toll plazas need of the route's manager: the panels they open. The
/// manager (play/) implements it, so the bus never includes the manager and the two folders do
/// not depend on each other both ways.
class RouteHost : public Component {
public:
    virtual void ShowRouteSelection() = 0;
    virtual void showLevelFailed() = 0;
    virtual void showlevelComplete() = 0;
    /// The toll payment panel; null when the scene has none.
    virtual GameObject* TollPanel() const = 0;
};

} // namespace citybus
