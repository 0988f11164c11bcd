#include "platform/gl/GlSkyDome.h"

#include "platform/gl/PrimitiveMesh.h"
#include "platform/gl/SceneDrawList.h"
#include "platform/gl/SkyGradient.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace citybus {

namespace {

/// Clip-space depth of the ball: the far plane less a margin a 24-bit depth buffer still tells apart.
constexpr float kFarDepth = 1.0f - 1e-6f;
constexpr float kRadius = 1000.0f; ///< m; only directions count once on the far plane

/// The unit ball's triangles above the horizon (`upper`) or below it, coloured by `gradient`; the
/// ball has a ring on the horizon, so the halves meet there exactly.
Mesh Half(const PrimitiveMesh& ball, bool upper, const SkyGradient& gradient) {
    Mesh half;
    half.name = upper ? "sky above" : "sky below";
    half.vertices.reserve(ball.vertices.size());
    for (const MeshVertex& v : ball.vertices)
        half.vertices.emplace_back(v.position, v.normal, glm::vec4(gradient.Along(v.position), 1.0f));
    constexpr float kOnHorizon = 1e-4f;
    for (std::size_t i = 0; i + 2 < ball.indices.size(); i += 3) {
        const bool above =
            std::all_of(ball.indices.begin() + static_cast<std::ptrdiff_t>(i),
                        ball.indices.begin() + static_cast<std::ptrdiff_t>(i + 3),
                        [&](std::uint16_t v) { return ball.vertices[v].position.y > -kOnHorizon; });
        if (above == upper)
            half.indices.insert(half.indices.end(), ball.indices.begin() + static_cast<std::ptrdiff_t>(i),
                                ball.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    return half;
}

} // namespace

void GlSkyDome::Prepare(const SceneDrawList& list, bool coloured) {
    if (m_above && !coloured) return;
    const Look look{list.skyTexture, list.skyTint, list.fog, glm::vec3(list.fogColor)};
    if (m_built == look) return;
    const SkyGradient gradient(look.texture, look.tint, look.fog, look.fogColor);
    const PrimitiveMesh ball = PrimitiveMesh::Build(PrimitiveType::Sphere);
    m_above = std::make_unique<GlMesh>(Half(ball, true, gradient));
    m_below = std::make_unique<GlMesh>(Half(ball, false, gradient));
    m_built = look;
}

glm::mat4 GlSkyDome::FarViewProjection(const glm::mat4& viewProjection, const glm::vec3& eye) {
    // The ball primitive has a radius of a half.
    const glm::mat4 around = glm::scale(glm::translate(glm::mat4(1.0f), eye), glm::vec3(2.0f * kRadius));
    // Clip z becomes a fixed share of w: every point at the same depth, just before the far plane.
    glm::mat4 flatten(1.0f);
    flatten[2][2] = 0.0f;
    flatten[3][2] = kFarDepth;
    return flatten * viewProjection * around;
}

} // namespace citybus
