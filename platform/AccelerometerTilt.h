#pragma once

#include <glm/vec3.hpp>
#include <optional>

namespace citybus {

/// The steering tilt of an accelerometer reading in m/s² (the reaction to gravity, +x toward the
/// device's right edge, +y its top, +z out of its face): −1 full left .. 1 full right, reached at
/// 45° of roll, with a small dead zone around level. Unset when the reading has no gravity in it
/// (zero, free fall, not a number).
std::optional<float> AccelerometerTilt(const glm::vec3& reading);

} // namespace citybus
