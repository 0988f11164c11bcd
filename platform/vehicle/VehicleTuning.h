#pragma once

#include <string>

namespace citybus {

/// How a vehicle drives, from the bus catalogue. The defaults are a 12 m city bus. The object's
/// origin is on the ground under the middle of the wheelbase; +Z is forward.
struct VehicleTuning {
    float mass = 11000.0f;            ///< kg
    float engineForce = 18000.0f;     ///< N at the rear wheels together, full throttle
    float reverseForce = 9000.0f;     ///< N, full throttle in reverse
    float topSpeedKmh = 80.0f;        ///< km/h forward; the engine fades out over the last few
    float reverseTopSpeedKmh = 15.0f; ///< km/h
    float brakeForce = 60000.0f;      ///< N, all wheels together, full pedal
    float handbrakeForce = 40000.0f;  ///< N, rear wheels together
    float steeringLockDegrees =
        28.0f; ///< degrees at the front wheels, full lock (the inner wheel turns more)
    float steeringRateDegrees = 60.0f;  ///< degrees per second the front wheels turn toward the target
    float wheelBase = 6.0f;             ///< m, front axle to rear axle
    float trackWidth = 2.1f;            ///< m, left wheel to right wheel
    float wheelRadius = 0.5f;           ///< m
    float suspensionRestLength = 0.35f; ///< m, unloaded
    float suspensionTravel = 0.2f;      ///< m either way from rest
    float suspensionStiffness = 20.0f;  ///< N/m per kg of mass
    float dampingCompression = 1.8f;    ///< N·s/m per kg of mass
    float dampingRelaxation = 2.7f;     ///< N·s/m per kg of mass
    float tyreGrip = 1.1f;              ///< friction coefficient of the tyres
    float rollInfluence = 0.1f;         ///< 0..1, how much cornering grip leans the body
    float centerOfMassHeight = 1.0f;    ///< m above the origin
    float rollingResistance = 0.01f;    ///< share of the weight that resists rolling
    float dragArea = 3.4f; ///< N per (m/s)²: half the air density × drag coefficient × frontal area

    bool operator==(const VehicleTuning&) const = default;

    /// Empty when every field is usable, else the first bad one as "field: reason".
    std::string Check() const;
    /// m above the origin where the suspension meets the body, so the wheels rest on the ground
    /// with the origin at ground level.
    float ConnectionHeight() const;
};

} // namespace citybus
