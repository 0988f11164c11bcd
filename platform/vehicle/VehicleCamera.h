#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

#include <glm/vec3.hpp>

namespace citybus {

/// A chase camera: moves its own object behind and above `target`, easing toward that place
/// and heading every frame after the bus has moved. It jumps straight there when enabled, so
/// it never sweeps across the city after a cut-scene.
class VehicleCamera : public ComponentOf<VehicleCamera> {
    CITYBUS_COMPONENT(VehicleCamera)
public:
    // Scene contract.
    Ref<GameObject> target;
    float distance = 14.0f;        ///< m behind the target
    float height = 5.0f;           ///< m above the target's origin
    float lookHeight = 2.0f;       ///< m above the target's origin, where the camera looks
    float followSharpness = 6.0f;  ///< 1/s; higher follows the place more tightly
    float headingSharpness = 3.0f; ///< 1/s; higher swings round behind the target sooner

    void RemapReferences(const ReferenceMap& map) override { target.Remap(map); }
    void OnEnable() override { m_snap = true; }
    void LateUpdate() override;

private:
    bool m_snap = true;
    float m_heading = 0.0f; ///< radians about +Y, the direction the camera looks along
};

} // namespace citybus
