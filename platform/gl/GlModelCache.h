#pragma once

#include "platform/gl/GlMesh.h"
#include "platform/render/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace citybus {

/// The GPU copies of model meshes: each mesh goes up once, however many objects draw it, and goes
/// away once no one holds the mesh any more. A mesh that makes its arrays for the upload (a city
/// block's) also goes once it has been out of reach for a while, and is made again when it comes
/// back: a drive across the city keeps what is round the bus, not every block it has passed. A made
/// mesh that many objects draw (`Mesh::keepUploaded`) stays up while it exists.
class GlModelCache {
public:
    /// Frames a made mesh may stay out of reach before its copy goes: at 60 a second, ten seconds,
    /// so a glance back or a turn round the block finds it still there.
    static constexpr std::uint64_t kIdleFrames = 600;

    /// Uploads `mesh` on first use. Needs a current GL context.
    const GlMesh& For(const std::shared_ptr<const Mesh>& mesh);
    /// Marks the copy of `mesh`, if there is one, as in reach this frame though it may not be drawn
    /// (behind the camera, but near).
    void Keep(const Mesh* mesh);
    /// Ends a frame: frees the copies of meshes that no longer exist (a scene left behind), and of
    /// made meshes not drawn or kept for `kIdleFrames` frames.
    void EndFrame();
    std::size_t Count() const { return m_meshes.size(); }
    std::size_t Bytes() const;

private:
    struct Entry {
        std::weak_ptr<const Mesh> source; ///< tells a freed mesh from a new one at the same address
        std::unique_ptr<GlMesh> gpu;
        std::uint64_t lastUsed = 0; ///< the frame it was last drawn or kept in
        bool made = false;          ///< made for the upload and free to go when idle: it can be made again
    };
    std::unordered_map<const Mesh*, Entry> m_meshes;
    std::uint64_t m_frame = 0;
};

} // namespace citybus
