#pragma once

#include "platform/SceneSystem.h"
#include "platform/render/Material.h"

#include <glm/vec4.hpp>
#include <memory>

namespace citybus {

class Scene;

/// The look of one scene: its sky, ambient light and fog (`scene.GetSystem<RenderSettings>()`).
/// Each scene starts with its own, so a sky set in one scene does not leak into the next.
class RenderSettings : public SceneSystem {
public:
    explicit RenderSettings(Scene&) {}

    std::shared_ptr<Material> skybox; ///< its main texture is the sky; null draws the camera's colour
    glm::vec4 ambientLight{0.45f, 0.45f, 0.5f, 1.0f}; ///< linear RGB added to every lit surface
    bool fog = false;
    glm::vec4 fogColor{0.75f, 0.8f, 0.85f, 1.0f};
    float fogStartDistance = 80.0f; ///< m; linear fog from here ...
    float fogEndDistance = 400.0f;  ///< m; ... to fully fogged here
};

} // namespace citybus
