#pragma once

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Ref.h"

#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <optional>

namespace citybus {

class Transform;

/// The on-screen steering wheel: a pointer that goes down on it holds it, and the steer follows
/// the angle that pointer has turned around the wheel's centre since (a quarter turn clockwise is
/// full right). Let go, it springs back to the centre. The knob on its rim shows the turn.
class SteeringWheel : public ComponentOf<SteeringWheel> {
    CITYBUS_COMPONENT(SteeringWheel)
public:
    static constexpr float kFullLockDegrees = 90.0f;

    // Scene contract.
    Ref<Transform> knob; ///< placed on the rim above the centre; keeps that distance as it turns

    /// The player controls call Follow once a frame; nothing else runs per frame.
    unsigned FramePhases() const override { return 0; }
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const ReferenceMap& map) override { knob.Remap(map); }

    /// Reads the pointers (grab, turn, let go) and returns the steer, −1 full left .. 1 full right.
    float Follow(const Input& input);
    float GetSteer() const { return m_steer; }
    bool IsHeld() const { return m_pointer.has_value(); }

private:
    void Grab(std::size_t pointer);
    void Turn(const Pointer& pointer);
    void Release();
    void ShowTurn();
    /// The pointer's angle around the centre in radians, counter-clockwise from the right; unset
    /// too near the centre, where it jumps about.
    std::optional<float> AngleOf(const Pointer& pointer) const;
    bool IsOnWheel(const Pointer& pointer) const;
    float Radius() const; ///< canvas px: the circle inside the wheel's rectangle
    glm::vec2 OffsetOf(const Pointer& pointer) const;

    std::optional<std::size_t> m_pointer; ///< the pointer holding the wheel
    std::optional<float> m_lastAngle;
    float m_turned = 0.0f; ///< radians since the grab, counter-clockwise positive, unwrapped
    float m_steer = 0.0f;
    std::array<bool, Input::kMaxPointers> m_wasHeld{}; ///< so a pointer sliding on does not grab
    std::optional<float> m_rim;                        ///< the knob's distance from the centre
};

} // namespace citybus
