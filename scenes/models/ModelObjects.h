#pragma once

#include "platform/render/Mesh.h"
#include "scenes/models/PersonModel.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace citybus {

class GameObject;
class Material;
class Scene;
class Transform;

/// A child object at `local` (its parent's space) that draws `model`; the material defaults to
/// the plain white one, so the vertex colours show as built.
GameObject& ModelObject(Scene& scene, const std::string& name, Transform& parent, const glm::vec3& local,
                        std::shared_ptr<const Model> model, std::shared_ptr<Material> material = nullptr);

/// A figure's parts under `figure`: "Body" and the limbs "ArmL", "ArmR", "LegL", "LegR" at their joints.
void AddFigure(Scene& scene, Transform& figure, const PersonModels& person);

} // namespace citybus
