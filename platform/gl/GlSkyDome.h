#pragma once

#include "platform/gl/GlMesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>

namespace citybus {

class SceneDrawList;

/// The sky as a ball around the eye whose vertices carry its colours, drawn by the models' program
/// with their vertex layout and pipeline state: a software driver makes no code of its own for it
/// (a separate program cost a code generation on the first frame). Its two halves meet on the
/// horizon, so in fog only the upper one need be drawn.
class GlSkyDome {
public:
    /// Builds the halves again when the list's sky looks different from the one they carry and their
    /// colours are to be drawn (`coloured`); a program that colours the ball itself needs its shape alone.
    void Prepare(const SceneDrawList& list, bool coloured);
    const GlMesh& Above() const { return *m_above; }
    const GlMesh& Below() const { return *m_below; }

    /// The view's projection of the ball around `eye`, with every point put just in front of the far
    /// plane: behind everything drawn, yet in front of the cleared depth, so the opaque pass's depth
    /// test leaves it only the pixels the meshes did not cover.
    static glm::mat4 FarViewProjection(const glm::mat4& viewProjection, const glm::vec3& eye);

private:
    struct Look {
        std::string texture;
        glm::vec4 tint{1.0f};
        bool fog = false;
        glm::vec3 fogColor{0.0f};
        bool operator==(const Look&) const = default;
    };
    std::optional<Look> m_built;
    std::unique_ptr<GlMesh> m_above;
    std::unique_ptr<GlMesh> m_below;
};

} // namespace citybus
