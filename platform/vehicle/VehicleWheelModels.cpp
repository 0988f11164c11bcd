/*
 * Copies the steering angle and each wheel's roll from the vehicle's physics to the drawn models
 * on every late update.
 */
#include "platform/vehicle/VehicleWheelModels.h"

#include "platform/GameObject.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/gtc/quaternion.hpp>

namespace citybus {

void VehicleWheelModels::RemapReferences(const ReferenceMap& map) {
    for (Wheel& wheel : wheels)
        wheel.model.Remap(map);
}

void VehicleWheelModels::LateUpdate() {
    const VehicleController* vehicle = GetGameObject().GetComponent<VehicleController>();
    if (!vehicle) return;
    // Positive steering turns the nose towards +x, as the physics wheels do.
    const glm::quat steer =
        glm::angleAxis(glm::radians(vehicle->GetSteerAngleDegrees()), glm::vec3(0.0f, 1.0f, 0.0f));
    for (Wheel& wheel : wheels) {
        Transform* model = wheel.model.Get();
        // An entry with no model, or with an index outside the physics wheels, is passed over and
        // the others still turn.
        if (!model || wheel.physicsWheel >= VehicleController::kWheelCount) continue;
        const float spin = vehicle->GetWheelState(wheel.physicsWheel).spin;
        const glm::quat roll = glm::angleAxis(spin, glm::vec3(1.0f, 0.0f, 0.0f));
        // The right-hand factor acts first: the wheel rolls about its own axle, then the rolled
        // wheel is steered.
        model->SetLocalRotation(wheel.physicsWheel < 2 ? steer * roll : roll);
    }
}

} // namespace citybus
