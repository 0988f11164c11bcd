#include "scenes/models/BusDesigns.h"

namespace citybus {

// A double-decker: two window bands, the destination between the decks, a door front and middle.
BusDesign DoubleDeckerDesign(const glm::vec3& livery, float wheelBase) {
    BusDesign d;
    d.name = "double-decker";
    d.livery = livery;
    d.accent = {0.16f, 0.5f, 0.86f};
    d.length = 11.2f;
    d.height = 4.3f;
    d.wheelBase = wheelBase;
    d.frontOverhang = 2.4f;
    d.nose = {{0.0f, 0.32f}, {0.0f, 1.0f},  {0.1f, 2.28f}, {0.12f, 2.7f},
              {0.2f, 3.95f}, {0.36f, 4.2f}, {0.62f, 4.3f}};
    d.windscreen = 1;
    d.upperWindscreen = 3;
    d.tail = {{0.5f, 4.3f}, {0.14f, 4.2f}, {0.0f, 3.95f}, {0.0f, 0.32f}};
    d.bands = {{1.15f, 2.22f, 1.45f}, {2.78f, 3.95f, 1.45f}};
    d.frontDoor = 1.0f;
    d.rearDoor = 5.9f;
    d.doorTop = 2.25f;
    d.roofPod = false;
    d.stripeHeight = 2.48f;
    d.seatRows = 6;
    return d;
}

} // namespace citybus
