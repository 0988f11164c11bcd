#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Pose.h"
#include "platform/Ref.h"
#include "platform/vehicle/CameraView.h"

#include <glm/vec3.hpp>
#include <vector>

namespace citybus {

/// A chase camera: moves its own object behind and above `target`, easing toward that place
/// and heading every frame after the bus has moved, never more than `maxHeadingLag` off the bus's
/// heading, and pulled in front of any still scenery between the bus and itself. It jumps
/// straight there when enabled or when the view changes, so it never sweeps across the city. The
/// view (`CameraViewChoice` in the application) picks chase, close chase, driver's seat or high.
class VehicleCamera : public ComponentOf<VehicleCamera> {
    CITYBUS_COMPONENT(VehicleCamera)
public:
    // Scene contract.
    Ref<GameObject> target;
    float distance = 14.0f;                      ///< m behind the target
    float height = 5.0f;                         ///< m above the target's origin
    float lookHeight = 2.0f;                     ///< m above the target's origin, where the camera looks
    float followSharpness = 12.0f;               ///< 1/s; higher follows the place more tightly
    float headingSharpness = 3.0f;               ///< 1/s; higher swings round behind the target sooner
    float maxHeadingLag = 30.0f;                 ///< degrees the camera may trail the target's heading
    glm::vec3 driverEye{0.0f, 2.2f, 4.5f};       ///< m, the driver's eyes in the target's space
    std::vector<Ref<GameObject>> hiddenFromSeat; ///< parts of the target in the way from the seat (the glass)

    void RemapReferences(const ReferenceMap& map) override {
        target.Remap(map);
        for (Ref<GameObject>& part : hiddenFromSeat)
            part.Remap(map);
    }
    void OnEnable() override { m_snap = true; }
    /// Other cameras see the whole bus.
    void OnDisable() override {
        for (Ref<GameObject>& part : hiddenFromSeat)
            if (GameObject* object = part.Get()) object->SetActive(true);
    }
    void LateUpdate() override;

    /// Where the chosen view puts the camera this frame (after LateUpdate).
    CameraView GetView() const { return m_view; }

private:
    void FollowSeat(const Transform& targetTransform, const Pose& drawn);
    /// `wanted` moved toward `pivot` in front of any still scenery between them.
    glm::vec3 Unblocked(const glm::vec3& pivot, const glm::vec3& wanted) const;

    bool m_snap = true;
    CameraView m_view = CameraView::Chase;
    float m_heading = 0.0f; ///< radians about +Y, the direction the camera looks along
};

} // namespace citybus
