#pragma once

#include <glm/vec3.hpp>

namespace citybus {

class MeshBuilder;

/// A box in the builder's space, its edges and corners rounded when `radius` > 0.
struct BoxShape {
    glm::vec3 center{0.0f}; ///< m
    glm::vec3 size{1.0f};   ///< m, full extent on each axis
    float radius = 0.0f;    ///< m of edge rounding, at most just under half the smallest side
    int segments = 1;       ///< facets per 45° of a rounded edge (so 2 per quarter turn at 1)
};

/// Sharp: 12 flat triangles. Rounded: smooth normals, 6 × (2s + 1)² × 2 triangles.
void AddBox(MeshBuilder& builder, const BoxShape& box);

} // namespace citybus
