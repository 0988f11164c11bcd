#pragma once

#include "scenes/WorldLayout.h"

namespace citybus {

class GameObject;
class Scene;
class Transform;

/// The static driving map: ground, streets, buildings and trees.
struct WorldObjects {
    GameObject* root = nullptr;
    GameObject* roads = nullptr;       ///< every street piece (the theme retextures their material)
    GameObject* forestGroup = nullptr; ///< trees and hedges, shown by the forest theme
    GameObject* snowGroup = nullptr;   ///< snow banks and bare trees, shown by the snow theme
};

/// Builds the map into the scene; materials come from the application's material library.
WorldObjects BuildWorld(Scene& scene, const WorldLayout& layout);

/// A visible box with a material from the library and, when `solid`, a static collider.
GameObject& MakeBlock(Scene& scene, const std::string& name, const glm::vec3& centre, const glm::vec3& size,
                      const std::string& material, bool solid, Transform* parent);

} // namespace citybus
