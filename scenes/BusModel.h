#pragma once

#include "scenes/models/BusDesign.h"

#include <array>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace citybus {

class GameObject;
class Scene;
class Transform;

/// The drawn parts of a bus, built under a parent whose origin is the ground under the middle of
/// the wheelbase.
struct BusModelParts {
    const BusModels* models = nullptr;
    GameObject* body = nullptr;
    GameObject* door = nullptr;        ///< both door leaves; slides open as one (the door graph's "Door")
    GameObject* destination = nullptr; ///< the display's lettering, lit with `sign` at first
    std::vector<GameObject*> wheels;   ///< front left, front right, rear left, rear right, then any tag axle
};

/// Bus dimensions shared by every model, m.
inline constexpr float kBusWidth = 2.55f;
inline constexpr float kWheelRadius = 0.5f;

/// The store's bus number `index` in its catalogue colour on its tuning's wheelbase (m): body,
/// cabin, doors that open, wheels, and `sign` on its destination display.
BusModelParts BuildBusModel(Scene& scene, Transform& parent, const glm::vec3& color, int index,
                            float wheelBase, const std::string& sign);

/// The door graph's slide for these doors: outwards and back along the side, m.
glm::vec3 DoorSlide(const BusModels& models);

} // namespace citybus
