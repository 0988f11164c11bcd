/*
 * Assembles a bus from shelf models as child objects of the given parent and returns pointers to
 * the parts that callers move or relabel. The shelf supplies the shapes and measurements for the
 * index, colour and wheelbase; the builder places body, cabin, doors, display and wheels from
 * them. DoorSlide gives the matching offset for the shared door holder.
 */
#include "scenes/BusModel.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "scenes/models/ModelObjects.h"
#include "scenes/models/ModelShelf.h"

#include <glm/gtc/quaternion.hpp>

namespace citybus {

BusModelParts BuildBusModel(Scene& scene, Transform& parent, const glm::vec3& color, int index,
                            float wheelBase, const std::string& sign) {
    const BusModels& models =
        ModelShelf::Of(scene.GetApp()).Bus(static_cast<std::size_t>(index), color, wheelBase);
    BusModelParts parts;
    // Points at the shelf's models without copying them, so the shelf must outlive the use of
    // these parts.
    parts.models = &models;
    parts.body = &ModelObject(scene, "Body", parent, glm::vec3(0.0f), models.body);
    ModelObject(scene, "Cabin", parent, glm::vec3(0.0f), models.cabin);

    // Both leaves hang in one holder, which the door graph slides open.
    GameObject& door = scene.CreateObject("Door", &parent);
    ModelObject(scene, "FrontLeaf", door.GetTransform(), models.frontDoorCentre, models.frontDoorLeaf);
    if (models.rearDoorLeaf)
        ModelObject(scene, "RearLeaf", door.GetTransform(), models.rearDoorCentre, models.rearDoorLeaf);
    parts.door = &door;

    // The lettering lies in its own XZ plane facing +Y: turned to read from in front of the bus.
    ModelShelf& shelf = ModelShelf::Of(scene.GetApp());
    GameObject& destination = ModelObject(scene, "Destination", parent, models.displayCentre,
                                          shelf.Lettering(sign, models.displaySize));
    // The columns are where local X, Y and Z end up. With a normal of +Z and an up of +Y, their
    // cross product is -X, so this is a pure rotation, as quat_cast requires.
    const glm::mat3 face(glm::vec3(-1, 0, 0), models.displayNormal, models.displayUp);
    destination.GetTransform().SetLocalRotation(glm::quat_cast(face));
    parts.destination = &destination;

    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "WheelTL", "WheelTR"};
    // Wheel centres sit 0.2 m inside the body's side: a 2.55 m width gives 1.075 m.
    const float x = models.design.width * 0.5f - 0.2f;
    // Stops at three axles because names holds six entries; axle 1, side 1 picks names[3],
    // "WheelRR".
    for (std::size_t axle = 0; axle < models.axles.size() && axle < 3; ++axle)
        for (int side = 0; side < 2; ++side) {
            // Raised by the radius so the tyre touches the parent's ground level.
            const glm::vec3 at(side == 0 ? -x : x, kWheelRadius, models.axles[axle]);
            GameObject& wheel = scene.CreateObject(names[axle * 2 + static_cast<std::size_t>(side)], &parent);
            wheel.GetTransform().SetLocalPosition(at);
            ModelObject(scene, "Tyre", wheel.GetTransform(), glm::vec3(0.0f), models.wheel);
            parts.wheels.push_back(&wheel);
        }
    return parts;
}

// A 1.25 m door moves 0.1 m out and 1.15 m back.
glm::vec3 DoorSlide(const BusModels& models) { return {0.1f, 0.0f, -models.design.doorWidth * 0.92f}; }

} // namespace citybus
