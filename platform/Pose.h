#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace citybus {

/// A position and rotation in world space, as the physics engine moves things.
struct Pose {
    glm::vec3 position{0.0f}; ///< m
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool operator==(const Pose&) const = default;
};

} // namespace citybus
