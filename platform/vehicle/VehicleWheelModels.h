#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

#include <cstddef>
#include <vector>

namespace citybus {

/// Turns a vehicle's drawn wheels with its physics wheels: the front ones steer, all of them roll.
/// Sits on the object with the `VehicleController`; the wheels are its children, turning about
/// their own x axis.
class VehicleWheelModels : public ComponentOf<VehicleWheelModels> {
    CITYBUS_COMPONENT(VehicleWheelModels)
public:
    struct Wheel {
        Ref<Transform> model;
        std::size_t physicsWheel =
            0; ///< whose roll it shows: 0-1 front, 2-3 rear (a tag axle uses the rear's)
    };

    // Scene contract.
    std::vector<Wheel> wheels;

    unsigned FramePhases() const override { return kLateUpdatePhase; }
    void RemapReferences(const ReferenceMap& map) override;
    void LateUpdate() override;
};

} // namespace citybus
