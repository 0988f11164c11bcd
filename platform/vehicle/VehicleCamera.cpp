#include "platform/vehicle/VehicleCamera.h"

#include "platform/Application.h"
#include "platform/PoseHistory.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace citybus {

namespace {
// The fraction of the way to close in `seconds` at `sharpness` per second, the same whatever the frame rate.
float Ease(float sharpness, float seconds) { return 1.0f - std::exp(-sharpness * seconds); }

float WrapAngle(float radians) { return std::remainder(radians, glm::two_pi<float>()); }

struct Framing {
    float distance;
    float height;
    float lookHeight;
};

constexpr float kCloseShare = 0.6f;    ///< of the chase distance, for the close chase
constexpr float kHighDistance = 20.0f; ///< m behind, for the high view
constexpr float kHighHeight = 16.0f;   ///< m above
constexpr float kWallGap = 0.6f;       ///< m kept in front of scenery that blocks the view
constexpr float kProbeSpacing = 0.8f;  ///< m between the view probe's rays, wider than a trunk
constexpr float kSeatPitch = 6.0f;     ///< degrees down from the driver's seat
} // namespace

glm::vec3 VehicleCamera::Unblocked(const glm::vec3& pivot, const glm::vec3& wanted) const {
    PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>();
    const glm::vec3 apart = wanted - pivot;
    const float length = glm::length(apart);
    if (!world || length < 1e-3f) return wanted;
    const glm::vec3 direction = apart / length;
    // Three rays side by side: a wall or a building stops at least two of them, a post or a trunk one at
    // most, and a camera that jumps in for every lamp post it passes is worse than a post in the view.
    glm::vec3 side = glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.0f));
    const float sideLength = glm::length(side);
    side = sideLength > 1e-3f ? side / sideLength * kProbeSpacing : glm::vec3(0.0f);
    std::array<PhysicsWorld::Ray, 3> rays{};
    for (int ray = 0; ray < 3; ++ray)
        rays[static_cast<std::size_t>(ray)] = {pivot + side * static_cast<float>(ray - 1), direction, length};
    std::array<RaycastHit, 3> hits{};
    bool found[3] = {};
    world->RaycastEach(rays, hits, found);
    std::array<float, 3> stops{};
    for (std::size_t ray = 0; ray < 3; ++ray) {
        // Only still scenery counts: a passing car should not make the camera jump.
        const bool blocked = found[ray] && !hits[ray].rigidbody;
        stops[ray] = blocked ? hits[ray].distance : length + 1.0f;
    }
    std::sort(stops.begin(), stops.end());
    if (stops[1] > length) return wanted;
    return pivot + direction * std::max(stops[1] - kWallGap, 0.5f);
}

void VehicleCamera::FollowSeat(const Transform& targetTransform, const Pose& drawn) {
    Transform& own = GetTransform();
    own.SetPosition(drawn.position + drawn.rotation * (driverEye * targetTransform.LossyScale()));
    own.SetRotation(drawn.rotation * glm::quat(glm::vec3(glm::radians(kSeatPitch), 0.0f, 0.0f)));
}

void VehicleCamera::LateUpdate() {
    GameObject* followed = target.Get();
    if (!followed) return;
    const Transform& targetTransform = followed->GetTransform();
    // The target as drawn this frame, between its last two physics steps: followed at its step
    // poses, it would shake on screen whenever a frame falls between steps.
    const Pose drawn = GetScene().GetSystem<PoseHistory>().DrawnPose(targetTransform);
    const CameraView view = GetApp().Slot<CameraViewChoice>().view;
    if (view != m_view) m_snap = true;
    m_view = view;
    for (Ref<GameObject>& part : hiddenFromSeat)
        if (GameObject* object = part.Get()) object->SetActive(view != CameraView::DriverSeat);
    if (view == CameraView::DriverSeat) {
        FollowSeat(targetTransform, drawn);
        m_snap = true; // back to a chase view: straight behind, no sweep
        return;
    }
    Framing frame{distance, height, lookHeight};
    if (view == CameraView::CloseChase) frame = {distance * kCloseShare, height * kCloseShare, lookHeight};
    if (view == CameraView::High) frame = {kHighDistance, kHighHeight, 0.0f};
    const glm::vec3 forward = drawn.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float targetHeading =
        std::abs(forward.x) + std::abs(forward.z) > 1e-4f ? std::atan2(forward.x, forward.z) : m_heading;
    const float seconds = GetApp().GetTime().GetDeltaTime();
    if (m_snap)
        m_heading = targetHeading;
    else
        m_heading += WrapAngle(targetHeading - m_heading) * Ease(headingSharpness, seconds);
    // Never so far round that the view turns into a side view.
    const float lag = WrapAngle(m_heading - targetHeading);
    const float maxLag = glm::radians(maxHeadingLag);
    m_heading = WrapAngle(targetHeading + std::clamp(lag, -maxLag, maxLag));

    const glm::vec3 pivot = drawn.position;
    const glm::vec3 behind(std::sin(m_heading), 0.0f, std::cos(m_heading));
    const glm::vec3 look = pivot + glm::vec3(0.0f, frame.lookHeight, 0.0f);
    const glm::vec3 wanted = pivot - behind * frame.distance + glm::vec3(0.0f, frame.height, 0.0f);
    Transform& own = GetTransform();
    const glm::vec3 eased =
        m_snap ? wanted : own.GetPosition() + (wanted - own.GetPosition()) * Ease(followSharpness, seconds);
    own.SetPosition(Unblocked(look, eased));
    own.LookAt(look);
    m_snap = false;
}

} // namespace citybus
