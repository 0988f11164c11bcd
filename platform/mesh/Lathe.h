#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace citybus {

class MeshBuilder;

/// A profile turned about the builder's Y axis: a crown of leaves, a lamp head, a hub cap.
struct Lathe {
    /// (radius, height) in m from the bottom up. An end off the axis is capped flat.
    std::vector<glm::vec2> profile;
    int segments = 8;         ///< facets around
    bool smoothAround = true; ///< shade round; off gives a faceted, cut-gem look
    float startAngle = 0.0f;  ///< degrees about Y of the first facet edge
};

void AddLathe(MeshBuilder& builder, const Lathe& shape);

/// A capped cylinder centred on `center`, along `axis` (0 = X, 1 = Y, 2 = Z).
struct CylinderShape {
    glm::vec3 center{0.0f};
    float radius = 0.5f; ///< m
    float length = 1.0f; ///< m
    int axis = 1;
    int segments = 8;
    bool smooth = true;
};

void AddCylinder(MeshBuilder& builder, const CylinderShape& shape);

} // namespace citybus
