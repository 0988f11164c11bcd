#pragma once

#include "platform/gl/SceneDrawList.h"

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace citybus {

/// The instances one view can see: per batch of a draw list, those whose bounding balls touch the
/// view volume, packed batch after batch into a shared staging array. Vertex work in a software
/// renderer runs on one thread, so what is off screen is better left out than clipped.
class VisibleInstances {
public:
    struct Range {
        std::size_t first = 0; ///< index into the staging array
        std::size_t count = 0;
        bool inReach = false; ///< with a draw distance, some instance lies within it, seen or not
    };

    /// Appends the visible instances to `staging`; blended batches are skipped when `opaqueOnly`.
    /// With a `drawDistance` (m, > 0), instances wholly farther than that from `eye` are left out too.
    void Gather(const SceneDrawList& list, const glm::mat4& viewProjection, bool opaqueOnly,
                std::vector<MeshInstance>& staging, const glm::vec3& eye = glm::vec3(0.0f),
                float drawDistance = 0.0f);
    /// One per batch of the list, in its order.
    const std::vector<Range>& Ranges() const { return m_ranges; }

private:
    std::vector<Range> m_ranges;
};

} // namespace citybus
