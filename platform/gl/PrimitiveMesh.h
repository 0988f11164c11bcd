#pragma once

#include "platform/render/MeshRenderer.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace citybus {

struct MeshVertex {
    glm::vec3 position; ///< m, object space
    glm::vec3 normal;   ///< unit, outward
};

/// The triangles of a built-in shape. Triangles wind so that cross(b − a, c − a) points along
/// the outward normal; the renderer decides what that looks like on screen.
struct PrimitiveMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    static PrimitiveMesh Build(PrimitiveType type);
    /// m; the radius of the ball around the unscaled shape, centred on its origin.
    static float BoundingRadius(PrimitiveType type);
};

} // namespace citybus
