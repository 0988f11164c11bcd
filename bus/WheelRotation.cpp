#include "bus/WheelRotation.h"

#include "bus/WheelClock.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

namespace citybus {

// Captured once, so the turn per frame stays the same whatever the frame rate later.
void WheelRotation::Start() {
    speed = GetApp().GetTime().GetDeltaTime();
    m_clock = &GetScene().GetSystem<WheelClock>();
    m_rest = GetTransform().GetLocalRotation();
    m_enabledAt = m_clock->Frames();
    m_counting = true;
}

void WheelRotation::OnEnable() {
    if (!m_clock || m_counting) return;
    m_enabledAt = m_clock->Frames();
    m_counting = true;
}

void WheelRotation::OnDisable() {
    if (!m_counting) return;
    m_banked += m_clock->Frames() - m_enabledAt;
    m_counting = false;
}

std::int64_t WheelRotation::Turns() const {
    return m_banked + (m_counting ? m_clock->Frames() - m_enabledAt : 0);
}

void WheelRotation::wheelrotate() {
    const std::int64_t turns = Turns();
    if (turns == m_shown) return;
    m_shown = turns;
    // The whole turn at once, in whole revolutions' rest: the same for a wheel drawn every frame
    // or once in a while.
    const double degrees =
        std::fmod(static_cast<double>(turns) * static_cast<double>(speed * kDegreesPerSpeed), 360.0);
    GetTransform().SetLocalRotation(
        m_rest * glm::angleAxis(static_cast<float>(glm::radians(degrees)), glm::vec3(1.0f, 0.0f, 0.0f)));
}

} // namespace citybus
