/*
 * Keeps one GPU copy per mesh address: For uploads or reuses it, Keep refreshes its use mark, and
 * EndFrame, called once per frame, drops stale copies and advances the counter those marks are
 * compared with.
 */
#include "platform/gl/GlModelCache.h"

#include <iterator>

namespace citybus {

const GlMesh& GlModelCache::For(const std::shared_ptr<const Mesh>& mesh) {
    Entry& entry = m_meshes[mesh.get()];
    // An address can be reused after a mesh is freed; the weak pointer then no longer matches and
    // the new mesh is uploaded.
    if (!entry.gpu || entry.source.lock() != mesh) {
        entry.source = mesh;
        // A mesh without arrays of its own has them made for the upload; they go right after.
        entry.gpu = mesh->make ? std::make_unique<GlMesh>(mesh->make()) : std::make_unique<GlMesh>(*mesh);
        entry.made = mesh->make && !mesh->keepUploaded;
    }
    entry.lastUsed = m_frame;
    return *entry.gpu;
}

void GlModelCache::Keep(const Mesh* mesh) {
    if (const auto found = m_meshes.find(mesh); found != m_meshes.end()) found->second.lastUsed = m_frame;
}

void GlModelCache::EndFrame() {
    const std::uint64_t frame = m_frame++;
    std::erase_if(m_meshes, [frame](const auto& item) {
        const Entry& entry = item.second;
        // Last used in frame 100, a made mesh goes at the end of frame 700.
        return entry.source.expired() || (entry.made && frame - entry.lastUsed >= kIdleFrames);
    });
}

std::size_t GlModelCache::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& [mesh, entry] : m_meshes)
        bytes += entry.gpu->Bytes();
    return bytes;
}

} // namespace citybus
