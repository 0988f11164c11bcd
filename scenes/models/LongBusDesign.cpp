#include "scenes/models/BusDesigns.h"

namespace citybus {

// A long three-axle city bus: a sleek rounded front, a deep window band, battery pods on the roof.
BusDesign LongBusDesign(const glm::vec3& livery, float wheelBase) {
    BusDesign d;
    d.name = "long-bus";
    d.livery = livery;
    d.accent = {0.86f, 0.89f, 0.93f};
    d.length = 13.8f;
    d.height = 3.18f;
    d.wheelBase = wheelBase;
    d.frontOverhang = 2.8f;
    d.tagAxle = 1.45f;
    d.nose = {{0.0f, 0.32f}, {0.06f, 0.95f}, {0.38f, 2.74f}, {0.58f, 3.02f}, {1.0f, 3.18f}};
    d.windscreen = 1;
    d.tail = {{0.6f, 3.18f}, {0.16f, 3.02f}, {0.0f, 2.7f}, {0.0f, 0.32f}};
    d.bands = {{1.05f, 2.74f, 1.95f}};
    d.frontDoor = 1.2f;
    d.rearDoor = 7.3f;
    d.podLength = 4.2f;
    d.stripeHeight = 0.85f;
    d.seatRows = 8;
    d.destinationWidth = 1.7f;
    return d;
}

} // namespace citybus
