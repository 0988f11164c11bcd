#pragma once

#include "platform/gl/GlMesh.h"
#include "platform/gl/GlMeshProgram.h"
#include "platform/gl/GlModelCache.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlShadowMap.h"
#include "platform/gl/VisibleInstances.h"
#include "platform/render/MeshRenderer.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace citybus {

class GlTextureCache;
class SceneDrawList;
struct CameraView;

/// The 3D pass: a shadow map from the sun around the main view, then every camera into its
/// viewport in depth order, each with lit opaque batches, its sky (or background colour), then
/// blended batches.
class GlSceneRenderer {
public:
    struct Settings {
        bool shadows = true;
        int shadowMapSize = 1024; ///< px per side
    };

    /// Needs a current GL 3.3 context; null with `error` filled when a shader does not build.
    static std::unique_ptr<GlSceneRenderer> Create(GlTextureCache& textures, Settings settings,
                                                   std::string& error);
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;
    ~GlSceneRenderer();

    /// Draws into the bound framebuffer of `width` × `height` pixels.
    void Draw(const SceneDrawList& list, int width, int height);

private:
    GlSceneRenderer(GlTextureCache& textures, Settings settings)
        : m_textures(&textures), m_settings(settings) {}
    bool Build(std::string& error);
    void Upload();
    void DrawShadowMap(const SceneDrawList& list, const glm::mat4& lightViewProjection);
    void DrawCamera(const SceneDrawList& list, std::size_t camera, const glm::mat4& shadowMatrix, int width,
                    int height);
    void DrawSky(const SceneDrawList& list, const CameraView& view);
    void DrawBatches(const SceneDrawList& list, const CameraView& view, const VisibleInstances& visible,
                     const glm::mat4& shadowMatrix, bool transparent);
    void DrawRange(const DrawBatch& batch, const VisibleInstances::Range& range);

    GlTextureCache* m_textures;
    Settings m_settings;
    GlMeshProgram m_textured;
    GlMeshProgram m_plain;         ///< for untextured materials: no texture lookup per pixel
    GlMeshProgram m_vertexColored; ///< for models: colour per vertex times the material's
    GlProgram m_shadowDepth;
    GlProgram m_sky;
    GlShadowMap m_shadowMap;
    std::array<std::unique_ptr<GlMesh>, 5> m_meshes;
    std::unique_ptr<GlMesh> m_dome;
    GlModelCache m_models;
    GLuint m_instanceBuffer = 0;
    std::size_t m_instanceCapacity = 0;  ///< bytes
    std::vector<MeshInstance> m_staging; ///< this frame's visible instances of every view
    VisibleInstances m_shadowCasters;
    std::vector<VisibleInstances> m_cameraViews;
    GLint m_lightViewProjection = -1;
    GLint m_skyViewProjection = -1, m_skyEye = -1, m_skyTexture = -1, m_skyTint = -1, m_skyFog = -1,
          m_skyFogColor = -1;
};

} // namespace citybus
