/*
 * Converts between world space, viewport points and OpenGL's eye and clip space, from the object's
 * position and rotation. Both point conversions scale by `HalfExtent` at the point's depth, so one
 * undoes the other. That extent and the projection share `Aspect`, which is read from the current
 * screen size on each call.
 */
#include "platform/render/Camera.h"

#include "platform/Application.h"
#include "platform/GameObject.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace citybus {

namespace {
// Viewport points at the eye itself have no direction; keep the division finite.
constexpr float kMinDistance = 1e-6f;

// Keeps the sign, so depths behind the eye stay negative; exactly 0 becomes +1e-6.
float Finite(float distance) {
    if (std::abs(distance) >= kMinDistance) return distance;
    return distance < 0.0f ? -kMinDistance : kMinDistance;
}
} // namespace

float Camera::Aspect() const {
    const Input& input = GetApp().GetInput();
    const float width = rect.z * static_cast<float>(input.GetScreenWidth());
    const float height = rect.w * static_cast<float>(input.GetScreenHeight());
    // An empty viewport gives 1, which keeps later divisions by the aspect finite.
    return width > 0.0f && height > 0.0f ? width / height : 1.0f;
}

glm::vec2 Camera::HalfExtent(float distance) const {
    // At 60° and 10 m the half height is tan 30° × 10, about 5.77 m; an orthographic view ignores
    // the distance.
    const float halfHeight =
        orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * Finite(distance);
    return {halfHeight * Aspect(), halfHeight};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& transform = GetTransform();
    const glm::vec3 local = glm::inverse(transform.GetRotation()) * (world - transform.GetPosition());
    const glm::vec2 half = HalfExtent(local.z);
    // In perspective a point behind the eye has a negative extent, so x and y come out mirrored
    // and may still fall in 0..1; z tells the cases apart.
    return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 half = HalfExtent(viewport.z);
    const glm::vec3 local((viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y,
                          viewport.z);
    const Transform& transform = GetTransform();
    return transform.GetPosition() + transform.GetRotation() * local;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), transform.GetPosition()) * glm::mat4_cast(transform.GetRotation());
    // Our cameras look along +Z; OpenGL's eye looks along −Z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        // Size 5 at aspect 2 spans −10..10 across and −5..5 up.
        const float halfWidth = orthographicSize * Aspect();
        return glm::ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                          farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

} // namespace citybus
