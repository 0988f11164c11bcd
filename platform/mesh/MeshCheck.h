#pragma once

#include "platform/render/Mesh.h"

#include <cstddef>
#include <string>

namespace citybus {

/// What is wrong with a mesh, if anything. Corners are matched by position, so flat-shaded
/// faces with their own vertices still join up.
struct MeshReport {
    std::size_t triangles = 0;
    std::size_t badIndices = 0; ///< indices past the vertex list, or a count not a multiple of 3
    std::size_t degenerate = 0; ///< triangles with (next to) no area
    std::size_t openEdges = 0;  ///< edges with no matching edge running the other way
    std::size_t badNormals = 0; ///< not unit length, or facing away from their triangle's winding
    std::size_t badColors = 0;  ///< not finite, outside 0..1, or fully transparent
    float signedVolume = 0.0f;  ///< m³; positive when the faces wind outwards
    float upwardShare = 0.0f;   ///< share of the area facing up (for open ground sheets)

    bool Closed() const { return openEdges == 0; }
    /// Closed, wound outwards, no degenerate triangles, normals and colours in order.
    bool Solid() const;
    /// Like `Solid` for a sheet lying on the ground: open at its rim, every face looking up.
    bool GroundSheet() const;
    std::string Describe() const;
};

/// Positions closer than `weld` (m) count as one corner.
MeshReport CheckMesh(const Mesh& mesh, float weld = 1e-4f);

} // namespace citybus
