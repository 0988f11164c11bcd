#include "scenes/models/BusDesigns.h"

namespace citybus {

// A touring coach: high floor, a steeply raked windscreen, luggage bays, one door at the front.
BusDesign CoachDesign(const glm::vec3& livery, float wheelBase) {
    BusDesign d;
    d.name = "coach";
    d.livery = livery;
    d.accent = {0.96f, 0.86f, 0.58f};
    d.length = 12.4f;
    d.height = 3.55f;
    d.wheelBase = wheelBase;
    d.frontOverhang = 2.5f;
    d.nose = {{0.0f, 0.32f}, {0.04f, 1.25f}, {0.62f, 3.12f}, {0.86f, 3.42f}, {1.3f, 3.55f}};
    d.windscreen = 1;
    d.tail = {{0.95f, 3.55f}, {0.3f, 3.44f}, {0.06f, 3.12f}, {0.0f, 0.32f}};
    d.bands = {{1.6f, 3.08f, 1.4f}};
    d.frontDoor = 1.15f;
    d.doorWidth = 1.0f;
    d.doorTop = 3.0f;
    d.luggageBays = true;
    d.podLength = 1.8f;
    d.stripeHeight = 1.45f;
    d.seatRows = 11;
    d.destinationWidth = 1.3f;
    return d;
}

} // namespace citybus
