#include "platform/gl/GlModelCache.h"

#include <iterator>

namespace citybus {

const GlMesh& GlModelCache::For(const std::shared_ptr<const Mesh>& mesh) {
    Entry& entry = m_meshes[mesh.get()];
    if (!entry.gpu || entry.source.lock() != mesh) {
        entry.source = mesh;
        // A mesh without arrays of its own has them made for the upload; they go right after.
        entry.gpu = mesh->make ? std::make_unique<GlMesh>(mesh->make()) : std::make_unique<GlMesh>(*mesh);
    }
    return *entry.gpu;
}

void GlModelCache::DropExpired() {
    std::erase_if(m_meshes, [](const auto& item) { return item.second.source.expired(); });
}

std::size_t GlModelCache::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& [mesh, entry] : m_meshes)
        bytes += entry.gpu->Bytes();
    return bytes;
}

} // namespace citybus
