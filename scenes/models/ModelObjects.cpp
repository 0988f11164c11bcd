/*
 * Hangs drawn objects under a parent transform: one call makes a child, places it in the parent's
 * space and gives it a renderer, and a figure is five such children. The limbs are siblings of the
 * body, so turning one leaves the others still.
 */
#include "scenes/models/ModelObjects.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace citybus {

GameObject& ModelObject(Scene& scene, const std::string& name, Transform& parent, const glm::vec3& local,
                        std::shared_ptr<const Model> model, std::shared_ptr<Material> material) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.GetTransform().SetLocalPosition(local);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.model = std::move(model);
    renderer.material =
        material ? std::move(material) : MaterialLibrary::Of(scene.GetApp()).Get("vertex-colour");
    return object;
}

void AddFigure(Scene& scene, Transform& figure, const PersonModels& person) {
    // The body is modelled up from the ground between the feet, so it sits at zero; each limb is
    // modelled around its own joint and needs that joint's offset.
    ModelObject(scene, "Body", figure, glm::vec3(0.0f), person.body);
    ModelObject(scene, "ArmL", figure, person.shoulderLeft, person.armLeft);
    ModelObject(scene, "ArmR", figure, person.shoulderRight, person.armRight);
    ModelObject(scene, "LegL", figure, person.hipLeft, person.legLeft);
    ModelObject(scene, "LegR", figure, person.hipRight, person.legRight);
}

} // namespace citybus
