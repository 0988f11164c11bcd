/*
 * Validates a bus's handling figures and works out how high its springs attach to the body. Both
 * results use the same arithmetic, the sag of four equal springs under the bus's own weight, so
 * they must agree on gravity and on stiffness being given per kilogram of mass. The height divides
 * by the stiffness, so it needs figures that have passed the check.
 */
#include "platform/vehicle/VehicleTuning.h"

#include <cmath>

namespace citybus {

namespace {
constexpr float kGravity = 9.81f; ///< m/s²

// The finite test turns away infinity, which would pass the comparison alone; NaN fails either
// way.
bool Positive(float value) { return std::isfinite(value) && value > 0.0f; }
bool NonNegative(float value) { return std::isfinite(value) && value >= 0.0f; }
} // namespace

std::string VehicleTuning::Check() const {
    struct Field {
        const char* name;
        bool ok;
        const char* reason;
    };
    // Rows stand in the order of reporting: with mass and wheelBase both 0, only mass is named.
    const Field fields[] = {
        {"mass", Positive(mass), "must be positive (kg)"},
        {"engineForce", NonNegative(engineForce), "must not be negative (N)"},
        {"reverseForce", NonNegative(reverseForce), "must not be negative (N)"},
        {"topSpeedKmh", Positive(topSpeedKmh), "must be positive (km/h)"},
        {"reverseTopSpeedKmh", Positive(reverseTopSpeedKmh), "must be positive (km/h)"},
        {"brakeForce", NonNegative(brakeForce), "must not be negative (N)"},
        {"handbrakeForce", NonNegative(handbrakeForce), "must not be negative (N)"},
        {"steeringLockDegrees", Positive(steeringLockDegrees) && steeringLockDegrees < 60.0f,
         "must be between 0 and 60 degrees"},
        {"steeringRateDegrees", Positive(steeringRateDegrees), "must be positive (degrees per second)"},
        {"wheelBase", Positive(wheelBase), "must be positive (m)"},
        {"trackWidth", Positive(trackWidth), "must be positive (m)"},
        {"wheelRadius", Positive(wheelRadius), "must be positive (m)"},
        {"suspensionRestLength", Positive(suspensionRestLength), "must be positive (m)"},
        {"suspensionTravel", Positive(suspensionTravel), "must be positive (m)"},
        {"suspensionStiffness", Positive(suspensionStiffness), "must be positive"},
        {"dampingCompression", NonNegative(dampingCompression), "must not be negative"},
        {"dampingRelaxation", NonNegative(dampingRelaxation), "must not be negative"},
        {"tyreGrip", Positive(tyreGrip), "must be positive"},
        {"rollInfluence", NonNegative(rollInfluence) && rollInfluence <= 1.0f, "must be between 0 and 1"},
        {"centerOfMassHeight", std::isfinite(centerOfMassHeight), "must be a number (m)"},
        {"rollingResistance", NonNegative(rollingResistance), "must not be negative"},
        {"dragArea", NonNegative(dragArea), "must not be negative"},
    };
    // The sag test below divides by suspensionStiffness, so a zero there must already have been
    // turned away by this loop.
    for (const Field& field : fields)
        if (!field.ok) return std::string(field.name) + ": " + field.reason;
    // The resting load must sit within the suspension's travel, or the body lands on its stops.
    if (kGravity / (4.0f * suspensionStiffness) >= suspensionTravel)
        return "suspensionStiffness: too soft to carry the bus within suspensionTravel";
    return {};
}

// With the defaults the sag is 9.81 / 80, about 0.123 m, so the height is 0.5 + 0.35 - 0.123,
// about 0.727 m.
float VehicleTuning::ConnectionHeight() const {
    // Four springs share the weight: each compresses by g / (4 × stiffness) at rest.
    return wheelRadius + suspensionRestLength - kGravity / (4.0f * suspensionStiffness);
}

} // namespace citybus
