#include "platform/vehicle/SteeringWheel.h"

#include "platform/Application.h"
#include "platform/Transform.h"
#include "platform/widgets/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace citybus {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSteadyRadius = 0.15f; ///< of the wheel's radius: nearer the centre the angle is noise

bool IsDown(const Pointer& pointer) { return pointer.present && pointer.held; }

} // namespace

void SteeringWheel::OnEnable() {
    // Fingers already down when the wheel appears went down somewhere else.
    const Input& input = GetApp().GetInput();
    for (std::size_t i = 0; i < m_wasHeld.size(); ++i)
        m_wasHeld[i] = IsDown(input.GetPointer(i));
}

void SteeringWheel::OnDisable() {
    Release();
    ShowTurn();
}

float SteeringWheel::Follow(const Input& input) {
    for (std::size_t i = 0; i < m_wasHeld.size(); ++i) {
        const Pointer& pointer = input.GetPointer(i);
        const bool down = IsDown(pointer);
        if (down && !m_wasHeld[i] && !m_pointer && IsOnWheel(pointer)) Grab(i);
        m_wasHeld[i] = down;
    }
    if (m_pointer) {
        const Pointer& holding = input.GetPointer(*m_pointer);
        if (IsDown(holding))
            Turn(holding);
        else
            Release();
    }
    ShowTurn();
    return m_steer;
}

void SteeringWheel::Grab(std::size_t pointer) {
    m_pointer = pointer;
    m_lastAngle.reset();
    m_turned = 0.0f;
}

void SteeringWheel::Turn(const Pointer& pointer) {
    const std::optional<float> angle = AngleOf(pointer);
    if (!angle) return;
    if (m_lastAngle) {
        // Step by the short way round, so a turn past half a circle keeps counting.
        float step = *angle - *m_lastAngle;
        if (step > kPi) step -= 2.0f * kPi;
        if (step < -kPi) step += 2.0f * kPi;
        m_turned += step;
    }
    m_lastAngle = angle;
    // Canvas y is up: clockwise on screen is a negative angle, and steers right.
    m_steer = std::clamp(-m_turned / (kFullLockDegrees * kPi / 180.0f), -1.0f, 1.0f);
}

void SteeringWheel::Release() {
    m_pointer.reset();
    m_lastAngle.reset();
    m_turned = 0.0f;
    m_steer = 0.0f;
}

void SteeringWheel::ShowTurn() {
    Transform* marker = knob.Get();
    if (!marker) return;
    const glm::vec3 centre = GetTransform().GetPosition();
    const glm::vec3 at = marker->GetPosition();
    // Measured once, so rounding cannot creep the knob off the rim frame by frame.
    if (!m_rim) m_rim = glm::length(glm::vec2(at - centre));
    const float turn = m_steer * kFullLockDegrees * kPi / 180.0f; // clockwise from the top
    marker->SetPosition({centre.x + *m_rim * std::sin(turn), centre.y + *m_rim * std::cos(turn), at.z});
}

float SteeringWheel::Radius() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return 0.0f;
    const glm::vec3 scale = GetTransform().LossyScale();
    return 0.5f * std::min(rect->size.x * scale.x, rect->size.y * scale.y);
}

glm::vec2 SteeringWheel::OffsetOf(const Pointer& pointer) const {
    const glm::vec3 centre = GetTransform().GetPosition();
    return {pointer.x - centre.x, pointer.y - centre.y};
}

std::optional<float> SteeringWheel::AngleOf(const Pointer& pointer) const {
    const glm::vec2 offset = OffsetOf(pointer);
    if (glm::length(offset) < kSteadyRadius * Radius()) return std::nullopt;
    return std::atan2(offset.y, offset.x);
}

bool SteeringWheel::IsOnWheel(const Pointer& pointer) const {
    const float radius = Radius();
    return radius > 0.0f && glm::length(OffsetOf(pointer)) <= radius;
}

} // namespace citybus
