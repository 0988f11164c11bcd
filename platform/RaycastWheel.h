#pragma once

#include "platform/Pose.h"

#include <glm/vec3.hpp>

namespace citybus {

/// One wheel of a raycast suspension: a ray cast down from the chassis that pushes and grips.
struct WheelSetup {
    glm::vec3 connection{0.0f}; ///< m, where the suspension meets the chassis, in the body's object space
    float radius = 0.5f;        ///< m
    float suspensionRestLength = 0.3f; ///< m, unloaded
    float suspensionTravel = 0.2f;     ///< m, how far the suspension may compress or extend from rest
    float suspensionStiffness = 20.0f; ///< N/m per kg of chassis mass (the spring scales with the load)
    float dampingCompression = 2.0f;   ///< N·s/m per kg of chassis mass, while compressing
    float dampingRelaxation = 3.0f;    ///< N·s/m per kg of chassis mass, while extending
    float grip = 1.0f;                 ///< tyre friction coefficient
    float rollInfluence = 0.1f;        ///< 0..1, how much of the side grip tips the chassis over
    float maxSuspensionForce = 1.0e6f; ///< N
    bool steered = false;
};

/// What a wheel is told before a step.
struct WheelControl {
    float engineForce = 0.0f; ///< N along the wheel's heading; negative drives backwards
    float brakeForce = 0.0f;  ///< N, at most; holds the wheel still when enough
    float steerAngle = 0.0f;  ///< radians about the chassis's up axis; positive turns right
};

/// Where a wheel is after the last step, for drawing it.
struct WheelState {
    Pose pose;                     ///< world space; rotation includes steering and spin
    float spin = 0.0f;             ///< radians rolled so far; positive rolling forward
    float suspensionLength = 0.0f; ///< m
    bool grounded = false;
};

} // namespace citybus
