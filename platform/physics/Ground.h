#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace citybus {

class GameObject;
class Scene;
class Transform;

struct GroundSettings {
    std::string name = "Ground";
    glm::vec3 center{0.0f};   ///< m; the ground's top surface is at center.y
    glm::vec2 extent{400.0f}; ///< m, full size along X and Z
    float tileSize = 50.0f;   ///< m; small pieces keep the wheels' ray hits exact
    float thickness = 1.0f;   ///< m
};

/// Static ground for the wheels: an object with a grid of flat box colliders as children. Bad
/// sizes are logged and leave the object without tiles.
GameObject& CreateGround(Scene& scene, const GroundSettings& settings, Transform* parent = nullptr);

} // namespace citybus
