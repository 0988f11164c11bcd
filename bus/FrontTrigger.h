#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

#include <glm/vec3.hpp>
#include <vector>

namespace citybus {

class Rigidbody;
class SplineMover;

/// The sensor of a scenery vehicle: on the vehicle's root, with its spline mover and rigid body,
/// it hears the sensor volume's contacts. The bus or another traffic vehicle in the volume stops
/// the vehicle; `delay` after the last of them has left, it moves on. Cars that wait on each other
/// in a ring (two nose to nose at a crossing) would wait for good, so the first of the ring in a
/// fixed order does not wait on the car ahead of it and moves on after the same delay. A stopped car
/// backs away at the bus's pace from a bus reversing towards it, so a bus between a car it holds up
/// and one queued behind it can always back out.
class FrontTrigger : public ComponentOf<FrontTrigger> {
    CITYBUS_COMPONENT(FrontTrigger)
public:
    static constexpr float kMoveOnDelay = 0.5f;   ///< s
    static constexpr float kGiveWayAbove = 0.05f; ///< m/s of a reversing bus towards the car
    static constexpr float kGiveWayAtMost = 4.0f; ///< m/s; a faster bus bumps into the car

    // Run-time state.
    float delay = -1.0f; ///< s from a blocker leaving to moving on; set when one leaves

    unsigned FramePhases() const override { return kFixedUpdatePhase; } ///< and the physics events
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// Traffic in the sensor in this physics step or the one before.
    bool WaitsOn(const FrontTrigger& car) const;

private:
    static bool Blocks(const Collider& other);
    /// `ahead` waits, through the cars it waits on, on this car, and this car comes first among
    /// them: the ring is broken here.
    bool GoesFirst(const FrontTrigger& ahead) const;
    bool ComesBefore(const FrontTrigger& other) const;
    void SetWheelsEnabled(bool enabled) const;
    void GiveWay(const Collider& bus);
    void StartMoveOn();
    Routine MoveOn();

    Ref<SplineMover> m_mover;
    Ref<Rigidbody> m_body;
    std::vector<Ref<FrontTrigger>> m_aheadNow;  // traffic seen in the sensor this step
    std::vector<Ref<FrontTrigger>> m_aheadLast; // and in the step before
    glm::vec3 m_startedAt{0.0f};                // orders the cars of a ring
    bool m_placed = false;
    bool m_gaveWay = false; // once a step, however many of the bus's shapes are in the sensor
    bool m_stopped = false;
    bool m_movingOn = false;
};

} // namespace citybus
