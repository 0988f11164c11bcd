#include "scenes/models/BusDesigns.h"

namespace citybus {

// A short, narrow midibus with a van's bonnet and one door: the shuttle of the coast roads.
BusDesign MidibusDesign(const glm::vec3& livery, float wheelBase) {
    BusDesign d;
    d.name = "midibus";
    d.livery = livery;
    d.accent = {0.95f, 0.95f, 0.93f};
    d.wheelBase = wheelBase;
    d.length = wheelBase + 2.5f;
    d.width = 2.3f;
    d.height = 2.8f;
    d.frontOverhang = 1.35f;
    d.nose = {{0.0f, 0.32f},  {0.0f, 0.95f},  {0.12f, 1.16f}, {0.8f, 1.32f},
              {1.28f, 2.46f}, {1.42f, 2.68f}, {1.7f, 2.8f}};
    d.windscreen = 3;
    d.tail = {{0.3f, 2.8f}, {0.06f, 2.68f}, {0.0f, 2.45f}, {0.0f, 0.32f}};
    d.bands = {{1.3f, 2.38f, 1.25f}};
    d.frontDoor = 2.7f;
    d.doorWidth = 1.0f;
    d.doorTop = 2.35f;
    d.roofPod = false;
    d.accentRoof = true;
    d.stripeHeight = 1.08f;
    d.seatRows = 5;
    d.destinationWidth = 1.1f;
    return d;
}

} // namespace citybus
