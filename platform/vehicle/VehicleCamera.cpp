#include "platform/vehicle/VehicleCamera.h"

#include "platform/Application.h"
#include "platform/PoseHistory.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace citybus {

namespace {
// The fraction of the way to close in `seconds` at `sharpness` per second, the same whatever the frame rate.
float Ease(float sharpness, float seconds) { return 1.0f - std::exp(-sharpness * seconds); }

float WrapAngle(float radians) { return std::remainder(radians, glm::two_pi<float>()); }
} // namespace

void VehicleCamera::LateUpdate() {
    GameObject* followed = target.Get();
    if (!followed) return;
    // The target as drawn this frame, between its last two physics steps: followed at its step
    // poses, it would shake on screen whenever a frame falls between steps.
    const Pose drawn = GetScene().GetSystem<PoseHistory>().DrawnPose(followed->GetTransform());
    const glm::vec3 forward = drawn.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float targetHeading =
        std::abs(forward.x) + std::abs(forward.z) > 1e-4f ? std::atan2(forward.x, forward.z) : m_heading;
    const float seconds = GetApp().GetTime().GetDeltaTime();
    if (m_snap)
        m_heading = targetHeading;
    else
        m_heading += WrapAngle(targetHeading - m_heading) * Ease(headingSharpness, seconds);
    m_heading = WrapAngle(m_heading);

    const glm::vec3 pivot = drawn.position;
    const glm::vec3 behind(std::sin(m_heading), 0.0f, std::cos(m_heading));
    const glm::vec3 wanted = pivot - behind * distance + glm::vec3(0.0f, height, 0.0f);
    Transform& own = GetTransform();
    own.SetPosition(
        m_snap ? wanted : own.GetPosition() + (wanted - own.GetPosition()) * Ease(followSharpness, seconds));
    own.LookAt(pivot + glm::vec3(0.0f, lookHeight, 0.0f));
    m_snap = false;
}

} // namespace citybus
