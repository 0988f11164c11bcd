#pragma once

#include "platform/gl/GlMesh.h"
#include "platform/render/Mesh.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace citybus {

/// The GPU copies of model meshes: each mesh goes up once, however many objects draw it, and goes
/// away once no one holds the mesh any more.
class GlModelCache {
public:
    /// Uploads `mesh` on first use. Needs a current GL context.
    const GlMesh& For(const std::shared_ptr<const Mesh>& mesh);
    /// Frees the copies of meshes that no longer exist (a scene left behind).
    void DropExpired();
    std::size_t Count() const { return m_meshes.size(); }
    std::size_t Bytes() const;

private:
    struct Entry {
        std::weak_ptr<const Mesh> source; ///< tells a freed mesh from a new one at the same address
        std::unique_ptr<GlMesh> gpu;
    };
    std::unordered_map<const Mesh*, Entry> m_meshes;
};

} // namespace citybus
