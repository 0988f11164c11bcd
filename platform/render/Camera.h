#pragma once

#include "platform/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace citybus {

/// A view of the scene from the object's transform, looking along its +Z with +Y up (scale is
/// ignored). Viewport points have x and y in 0..1 from the lower left of the camera's own
/// viewport rectangle and z the distance in metres along the view direction.
class Camera : public ComponentOf<Camera> {
    CITYBUS_COMPONENT(Camera)
public:
    unsigned FramePhases() const override { return 0; } ///< scene data: no per-frame calls
    // Scene wiring.
    float fieldOfView = 60.0f;    ///< vertical, degrees (perspective)
    float nearClipPlane = 0.3f;   ///< m
    float farClipPlane = 1000.0f; ///< m
    bool orthographic = false;
    float orthographicSize = 5.0f; ///< m; half the height of the view (orthographic)
    glm::vec4 rect{0, 0, 1, 1};    ///< x, y, width, height as fractions of the screen, from the lower left
    float depth = 0.0f;            ///< draw order: lower depth draws first
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f}; ///< where no sky is drawn

    /// Width over height of the viewport in pixels, from the screen size.
    float Aspect() const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    /// World to eye space with the eye looking down −Z, as OpenGL expects.
    glm::mat4 ViewMatrix() const;
    /// Eye to clip space (OpenGL depth −1..1).
    glm::mat4 ProjectionMatrix() const;

private:
    /// Half the view's width and height at `distance` metres, m.
    glm::vec2 HalfExtent(float distance) const;
};

} // namespace citybus
