#pragma once

#include "platform/render/Mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace citybus {

/// A window band along both sides, m above the ground.
struct WindowBand {
    float bottom = 1.2f;
    float top = 2.7f;
    float pillarSpacing = 1.6f; ///< m between window pillars
};

/// Everything that makes one bus model differ from another. The model's origin is on the ground
/// under the middle of the wheelbase, +Z forward, the doors on the right (+X).
struct BusDesign {
    std::string name;
    glm::vec3 livery{1.0f};     ///< the catalogue colour
    glm::vec3 accent{0.95f};    ///< the stripe, roof cap or skirt colour
    float length = 12.0f;       ///< m, bumper to bumper
    float width = 2.55f;        ///< m
    float height = 3.1f;        ///< m, ground to roof
    float wheelBase = 6.0f;     ///< m, front axle to rear axle
    float frontOverhang = 2.6f; ///< m, front axle to the nose
    float skirt = 0.32f;        ///< m, ground to the body's underside
    float tagAxle = 0.0f;       ///< m behind the rear axle of a third axle; 0 for none
    /// The nose in side view from the bumper's foot up to where the roof begins, as (z, y) with z
    /// measured back from the front bumper (so positive) — the windscreen is its `windscreen` segment.
    std::vector<glm::vec2> nose;
    std::size_t windscreen = 1;      ///< index of the nose segment that is glazed
    std::size_t upperWindscreen = 0; ///< a second glazed nose segment (an upper deck); 0: none
    /// The tail in side view from the roof down to the rear bumper's foot, z measured forward from it.
    std::vector<glm::vec2> tail;
    std::vector<WindowBand> bands{WindowBand{}};
    float frontDoor = 1.1f;        ///< m from the front bumper to the front door's middle
    float rearDoor = 0.0f;         ///< m from the front bumper to the rear door's middle; 0: none
    float doorWidth = 1.2f;        ///< m
    float doorTop = 2.6f;          ///< m above the ground
    bool luggageBays = false;      ///< coach: panels between the axles
    bool roofPod = true;           ///< an equipment pod on the roof
    float podLength = 2.4f;        ///< m
    bool accentRoof = false;       ///< the roof painted in the accent colour
    float stripeHeight = 0.0f;     ///< m above the ground of a 12 cm accent stripe; 0: none
    float seatRows = 4;            ///< rows of seats on each side
    float destinationWidth = 1.5f; ///< m of the destination display above the windscreen
};

/// The drawn parts of one bus, built once and shared by every copy.
struct BusModels {
    BusDesign design;
    std::shared_ptr<const Model> body;  ///< shell, glass, lights, arches: everything that stays put
    std::shared_ptr<const Model> cabin; ///< seats, dashboard and cabin walls, drawn only up close
    std::shared_ptr<const Model> frontDoorLeaf, rearDoorLeaf; ///< in the door's own space
    std::shared_ptr<const Model> wheel;                       ///< one wheel at its hub, axle along X
    /// Where things go, in the bus's space.
    float frontEnd = 0.0f, rearEnd = 0.0f; ///< m, z of the bumpers
    glm::vec3 frontDoorCentre{0.0f}, rearDoorCentre{0.0f};
    std::vector<float> axles;              ///< z of every axle, front first
    glm::vec3 driverSeat{0.0f};            ///< the seat cushion's top middle
    glm::vec3 driverEye{0.0f};             ///< the cockpit view's eye
    std::vector<glm::vec3> passengerSeats; ///< cushion tops, front to back
    float floor = 0.0f;                    ///< m, the cabin floor above the ground
    /// The destination display's face: its middle, its outward normal, the way up its face, and
    /// the room for lettering (m).
    glm::vec3 displayCentre{0.0f}, displayNormal{0.0f, 0.0f, 1.0f}, displayUp{0.0f, 1.0f, 0.0f};
    glm::vec2 displaySize{0.0f};
};

/// The models of a design: body and cabin with levels of detail, doors and wheels.
BusModels BuildBusModels(const BusDesign& design);

} // namespace citybus
