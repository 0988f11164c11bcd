#pragma once

#include "platform/render/Mesh.h"

#include <glm/vec3.hpp>
#include <memory>

namespace citybus {

/// How one figure is dressed.
struct PersonStyle {
    glm::vec3 top{0.8f, 0.3f, 0.3f};   ///< shirt or coat
    glm::vec3 legs{0.2f, 0.22f, 0.3f}; ///< trousers or skirt
    glm::vec3 skin{0.9f, 0.75f, 0.6f};
    glm::vec3 hair{0.2f, 0.14f, 0.1f};
    glm::vec3 shoes{0.12f, 0.1f, 0.09f};
    int hairStyle = 0;    ///< 0 short, 1 long, 2 a cap (the driver's)
    bool coat = false;    ///< a longer top, to the thighs
    bool uniform = false; ///< tie and cap badge
    float height = 1.75f; ///< m, feet to crown
};

/// A low-poly figure in parts that move: the body (torso, head, hair) and the four limbs, each
/// in its own space with its origin at the joint it swings from. The figure's origin is between
/// its feet, facing +Z.
struct PersonModels {
    std::shared_ptr<const Model> body, armLeft, armRight, legLeft, legRight;
    glm::vec3 shoulderLeft{0.0f}, shoulderRight{0.0f}, hipLeft{0.0f}, hipRight{0.0f};
};

PersonModels BuildPersonModels(const PersonStyle& style, const std::string& name);

/// The `index`-th of a varied crowd (seeded by the index: clothes, skin, hair).
PersonStyle CrowdStyle(int index);
/// The bus driver in uniform.
PersonStyle DriverStyle();

} // namespace citybus
