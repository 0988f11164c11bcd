#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace citybus {

/// The scene's one directional light: a late-morning sun behind the usual driving direction.
struct Sunlight {
    static glm::vec3 Direction() {
        return glm::normalize(glm::vec3(-0.4f, 0.85f, -0.35f));
    }                                                       ///< towards the sun
    static constexpr glm::vec3 kColor{0.78f, 0.75f, 0.68f}; ///< linear RGB added at full facing
};

} // namespace citybus
