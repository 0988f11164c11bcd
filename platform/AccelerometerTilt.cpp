#include "platform/AccelerometerTilt.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace citybus {

namespace {

constexpr float kFullLockDegrees = 45.0f;
constexpr float kDeadZoneDegrees = 3.0f; ///< hands never hold a device perfectly level
constexpr float kLeastGravity = 1.0f;    ///< m/s²; less is free fall or a sensor not yet reading

} // namespace

std::optional<float> AccelerometerTilt(const glm::vec3& reading) {
    const float gravity = glm::length(reading);
    if (!std::isfinite(gravity) || gravity < kLeastGravity) return std::nullopt;
    // Turned clockwise as its user sees it, the device's right edge drops and x goes negative:
    // that steers right.
    const float roll =
        std::asin(std::clamp(-reading.x / gravity, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
    if (std::abs(roll) < kDeadZoneDegrees) return 0.0f;
    // Rescaled so the tilt still starts at 0 just outside the dead zone.
    const float tilt = (std::abs(roll) - kDeadZoneDegrees) / (kFullLockDegrees - kDeadZoneDegrees);
    return std::copysign(std::min(tilt, 1.0f), roll);
}

} // namespace citybus
