#include "bus/WheelRotation.h"

#include "platform/Application.h"
#include "platform/Transform.h"

#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

namespace citybus {

// Captured once, so the turn per frame stays the same whatever the frame rate later.
void WheelRotation::Start() { speed = GetApp().GetTime().GetDeltaTime(); }

void WheelRotation::Update() { wheelrotate(); }

void WheelRotation::wheelrotate() {
    // Only the frozen value stops the wheels; a time scale of exactly 0 does not.
    if (GetApp().GetTime().GetTimeScale() == kFrozenTimeScale) return;
    if (speed != m_turnSpeed) {
        m_turnSpeed = speed;
        m_turn = glm::angleAxis(glm::radians(speed * kDegreesPerSpeed), glm::vec3(1.0f, 0.0f, 0.0f));
    }
    GetTransform().Rotate(m_turn);
}

} // namespace citybus
