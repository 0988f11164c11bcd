#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace citybus {

class GameController;
struct Model;

/// Lights the bus's destination display with the chosen route's destination, and with
/// `idleText` while no route is chosen. It swaps the model of the `MeshRenderer` on its own object.
class DestinationDisplay : public ComponentOf<DestinationDisplay> {
    CITYBUS_COMPONENT(DestinationDisplay)
public:
    unsigned FramePhases() const override { return kUpdatePhase; }
    // Scene wiring.
    Ref<GameController> routes; ///< where the chosen route is looked up
    std::string idleText;       ///< shown while no route is chosen
    /// Makes the lit lettering for a text (the scene's model builder, which keeps what it made).
    std::function<std::shared_ptr<const Model>(const std::string&)> lettering;

    void Update() override;

private:
    std::string m_shown;
    bool m_lit = false;
};

} // namespace citybus
