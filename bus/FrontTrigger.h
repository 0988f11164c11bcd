#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace citybus {

class Rigidbody;
class SplineMover;

/// The sensor of a scenery vehicle: on the vehicle's root, with its spline mover and rigid body,
/// it hears the sensor volume's contacts. The bus or another traffic vehicle in the volume stops
/// the vehicle; `delay` after the last of them has left, it moves on.
class FrontTrigger : public ComponentOf<FrontTrigger> {
    CITYBUS_COMPONENT(FrontTrigger)
public:
    static constexpr float kMoveOnDelay = 0.5f; ///< s

    // Run-time state.
    float delay = -1.0f; ///< s from a blocker leaving to moving on; set when one leaves

    unsigned FramePhases() const override { return 0; } ///< physics events only
    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static bool Blocks(const Collider& other);
    void SetWheelsEnabled(bool enabled) const;
    Routine MoveOn();

    Ref<SplineMover> m_mover;
    Ref<Rigidbody> m_body;
};

} // namespace citybus
