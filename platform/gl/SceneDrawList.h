#pragma once

#include "platform/gl/FrameSignature.h"
#include "platform/render/MeshRenderer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace citybus {

class Scene;

/// One drawn copy of a mesh, laid out as the GPU reads it.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};

    /// m; the ball around the scaled shape, given its radius unscaled, centred on the object's origin.
    float BoundingRadius(float unscaledRadius) const;
};

/// Instances that share a mesh and a texture and so draw in one call.
struct DrawBatch {
    PrimitiveType mesh = PrimitiveType::Box;
    std::string texture;      ///< TextureCatalog name; empty is plain colour
    bool mirrored = false;    ///< a negative scale turns the winding round
    bool transparent = false; ///< colour alpha below 1: blended after the opaque batches
    std::vector<MeshInstance> instances;
    /// A model's level of detail, drawn with its vertex colours instead of `mesh` (and untextured).
    std::shared_ptr<const Mesh> model;
    float radius = 0.0f; ///< m; the bounding ball of the unscaled shape around its origin

    bool IsModel() const { return model != nullptr; }
};

/// One camera as the 3D pass draws it this frame.
struct SceneView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::ivec4 viewport{0}; ///< x, y, width, height in pixels from the lower left
    glm::vec4 background{0.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float depth = 0.0f;
};

/// What the 3D pass draws this frame, gathered from the scene without touching the GPU: the
/// enabled cameras on active objects in depth order, the enabled mesh renderers on active
/// objects in batches, and the scene's sky, ambient light and fog.
class SceneDrawList {
public:
    void Collect(Scene& scene, int width, int height);

    const std::vector<SceneView>& Cameras() const { return m_cameras; }
    const std::vector<DrawBatch>& Batches() const { return m_batches; }
    /// The blob shadows: a unit square in XZ placed, turned and sized on the ground; colour alpha
    /// is the opacity.
    const std::vector<MeshInstance>& Blobs() const { return m_blobs; }
    /// The view that fills most of the screen (the topmost among equals); shadows centre on it.
    const SceneView* MainCamera() const;

    std::string skyTexture; ///< empty: cameras clear to their background colour
    glm::vec4 skyTint{1.0f};
    glm::vec4 ambient{0.45f, 0.45f, 0.5f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.0f};
    float fogStart = 0.0f; ///< m
    float fogEnd = 0.0f;   ///< m

    /// Appends every value that decides the 3D picture, so two frames can be compared cheaply.
    void AppendSignature(FrameSignature& out) const;

private:
    /// Orders opaque instances and batches near to far from the main view, blended ones far to near.
    void SortForDepth();
    DrawBatch& BatchFor(PrimitiveType mesh, const std::shared_ptr<const Mesh>& model,
                        const std::string& texture, bool mirrored, bool transparent);
    /// The level of detail of `model` for an object at `origin`; null when none reaches it.
    const std::shared_ptr<const Mesh>* LevelOfDetail(const Model& model, const glm::vec3& origin) const;

    std::vector<SceneView> m_cameras;
    std::vector<DrawBatch> m_batches;
    std::vector<MeshInstance> m_blobs;
    std::size_t m_lastBatch = 0;
};

} // namespace citybus
