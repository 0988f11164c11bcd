#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace citybus {

class MeshBuilder;

/// A flat outline in the builder's XY plane pushed out along Z, from −depth/2 to +depth/2, with
/// capped ends. Convex or not; a bus's side view, a roof's gable, a kerb's section.
struct Extrusion {
    std::vector<glm::vec2> outline; ///< m, either winding; closed implicitly
    float depth = 1.0f;             ///< m along Z
    float bevel = 0.0f;             ///< m chamfered off the cap edges (0: sharp)
    /// Corners of the outline turning by less than this many degrees are shaded smooth, so a
    /// finely cut curve reads round; sharper corners stay hard.
    float smoothAngle = 0.0f;
};

void AddExtrusion(MeshBuilder& builder, const Extrusion& shape);

} // namespace citybus
