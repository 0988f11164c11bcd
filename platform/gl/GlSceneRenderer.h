#pragma once

#include "platform/gl/GlMesh.h"
#include "platform/gl/GlMeshProgram.h"
#include "platform/gl/GlModelCache.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlRenderTarget.h"
#include "platform/gl/GlShadowMap.h"
#include "platform/gl/GlSkyDome.h"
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
struct SceneView;

/// The 3D pass: a shadow map from the sun around the main view (or, without one, blob shadows),
/// then every camera into its viewport in depth order, each with lit opaque batches, its sky (or
/// background colour), the blob shadows, then blended batches.
class GlSceneRenderer {
public:
    struct Settings {
        bool shadows = true;
        int shadowMapSize = 1024; ///< px per side
        /// s between redraws of a view that fills only part of the window (the minimap), kept as a
        /// picture in between; 0 draws it every frame.
        double insetSeconds = 0.1;
    };

    /// Needs a current GL 3.3 context; null with `error` filled when a shader does not build.
    /// `copy` (outliving the renderer) puts the inset views' pictures into the window.
    static std::unique_ptr<GlSceneRenderer> Create(GlTextureCache& textures, GlPictureCopy& copy,
                                                   Settings settings, std::string& error);
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;
    ~GlSceneRenderer();

    /// Draws into the bound framebuffer of `width` × `height` pixels; `clock` (s, any origin)
    /// decides which inset views are due.
    void Draw(const SceneDrawList& list, int width, int height, double clock = 0.0);
    /// `veil` (alpha 0: none) is mixed into every pixel drawn by its alpha, as the 2D layer would lay
    /// it over the view, from the next Draw on.
    void SetVeil(const glm::vec4& veil) { m_veil = veil; }
    /// Whether a veil can be drawn in: every view fills the `width` × `height` target (an inset's
    /// kept picture would miss a veil that came later) and nothing textured is drawn (its colour is
    /// worked out per pixel, where the veil would cost every pixel).
    static bool TakesVeil(const SceneDrawList& list, int width, int height);
    /// Whether an inset view shows an older picture than its camera would and is due to be redrawn:
    /// the frame should be drawn even if nothing else changed.
    bool InsetDue(double clock) const;

private:
    GlSceneRenderer(GlTextureCache& textures, GlPictureCopy& copy, Settings settings)
        : m_textures(&textures), m_copy(&copy), m_settings(settings) {}
    bool Build(std::string& error);
    void Upload();
    glm::vec4 Veiled(const glm::vec4& colour) const;
    void DrawShadowMap(const SceneDrawList& list, const glm::mat4& lightViewProjection);
    struct Inset {
        explicit Inset(GlPictureCopy& copy) : picture(copy) {}
        GlRenderTarget picture;
        glm::ivec4 viewport{0};
        double drawnAt = 0.0;
        bool drawn = false;
        bool stale = false; ///< a frame went by without redrawing it
    };
    /// Whether camera `index`'s view is an inset due to be redrawn (or has never been drawn).
    bool InsetNeedsDrawing(std::size_t index, const SceneView& view, double clock);
    /// Draws camera `camera` into `viewport` of the bound framebuffer; `whole` when that is all of it.
    void DrawCamera(const SceneDrawList& list, std::size_t camera, const glm::mat4& shadowMatrix,
                    const glm::ivec4& viewport, bool whole);
    void DrawSky(const SceneDrawList& list, const SceneView& view);
    void DrawBlobs(const SceneDrawList& list, const SceneView& view);
    void DrawBatches(const SceneDrawList& list, const SceneView& view, const VisibleInstances& visible,
                     const glm::mat4& shadowMatrix, bool transparent);
    void DrawRange(const DrawBatch& batch, const VisibleInstances::Range& range);

    GlTextureCache* m_textures;
    GlPictureCopy* m_copy;
    Settings m_settings;
    GlMeshProgram m_textured;
    /// Models and untextured primitives: colour per vertex (white for a primitive) times the
    /// material's, no texture lookup per pixel.
    GlMeshProgram m_untextured;
    GlProgram m_shadowDepth;
    GlProgram m_blob; ///< blob shadows, where there is no shadow map
    GlShadowMap m_shadowMap;
    std::array<std::unique_ptr<GlMesh>, 5> m_meshes;
    GlSkyDome m_skyDome;
    GlProgram m_sky; ///< the sky after the first frame
    bool m_drawnBefore = false;
    glm::vec4 m_veil{0.0f};
    GlModelCache m_models;
    std::vector<std::unique_ptr<Inset>> m_insets; ///< per camera, in draw order
    GLuint m_instanceBuffer = 0;
    std::size_t m_instanceCapacity = 0;  ///< bytes
    std::vector<MeshInstance> m_staging; ///< this frame's visible instances of every view
    VisibleInstances m_shadowCasters;
    std::vector<VisibleInstances> m_cameraViews;
    VisibleInstances::Range m_blobRange; ///< this frame's blob shadows in the staging array
    std::size_t m_skyInstance = 0;       ///< the sky ball's instance in the staging array
    GLint m_blobViewProjection = -1, m_blobEye = -1, m_blobViewDirection = -1, m_blobFog = -1,
          m_blobFogRange = -1, m_blobVeil = -1;
    GLint m_lightViewProjection = -1;
    GLint m_skyViewProjection = -1, m_skyEye = -1, m_skyTexture = -1, m_skyTint = -1, m_skyFog = -1,
          m_skyFogColor = -1, m_skyVeil = -1;
};

} // namespace citybus
