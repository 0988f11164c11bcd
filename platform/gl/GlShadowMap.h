#pragma once

#include "platform/gl/GlHeaders.h"

#include <glm/mat4x4.hpp>
#include <string>

namespace citybus {

struct SceneView;

/// The sun's depth map over a square ahead of the main view, for simple directional shadows.
class GlShadowMap {
public:
    static constexpr float kHalfExtent = 60.0f; ///< m; the shadowed square is twice this across

    GlShadowMap() = default;
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;
    ~GlShadowMap();

    bool Build(int size, std::string& error);
    /// World to the light's clip space for a main view; the square follows the view in whole texels
    /// so shadow edges stay still while it moves.
    glm::mat4 LightViewProjection(const SceneView& main) const;
    /// Binds the map as the target of a depth pass; End returns to the window.
    void Begin() const;
    void End() const;
    /// World to the map's texture space (0..1 and depth) for the light of the last pass.
    static glm::mat4 TextureMatrix(const glm::mat4& lightViewProjection);
    GLuint Texture() const { return m_texture; }

private:
    int m_size = 0;
    GLuint m_framebuffer = 0;
    GLuint m_texture = 0;
};

} // namespace citybus
