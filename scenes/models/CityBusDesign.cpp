/*
 * Sets out the measurements of the standard city bus and picks a bus design by its catalogue
 * index. Both functions only fill in and return values; colour and wheelbase come from the caller.
 */
#include "scenes/models/BusDesigns.h"

namespace citybus {

// The everyday low-floor city bus: upright windscreen, two doors, a white roof and AC pod.
BusDesign CityBusDesign(const glm::vec3& livery, float wheelBase) {
    BusDesign d;
    d.name = "city-bus";
    d.livery = livery;
    d.accent = {0.94f, 0.94f, 0.92f};
    d.length = 12.0f;
    d.height = 3.1f;
    d.wheelBase = wheelBase;
    d.frontOverhang = 2.65f;
    // Climbs to the roof while the tail descends from it, so the nose's last height and the tail's
    // first must both equal d.height.
    d.nose = {{0.0f, 0.32f}, {0.0f, 1.0f}, {0.2f, 2.72f}, {0.32f, 2.96f}, {0.6f, 3.1f}};
    d.windscreen = 1;
    d.tail = {{0.45f, 3.1f}, {0.12f, 3.0f}, {0.0f, 2.75f}, {0.0f, 0.32f}};
    d.bands = {{1.15f, 2.62f, 1.5f}};
    d.frontDoor = 1.05f;
    d.rearDoor = 6.55f;
    d.accentRoof = true;
    d.stripeHeight = 0.95f;
    d.seatRows = 7;
    return d;
}

BusDesign CatalogueBusDesign(std::size_t index, const glm::vec3& livery, float wheelBase) {
    switch (index) {
    case 1: return LongBusDesign(livery, wheelBase);
    case 2: return MidibusDesign(livery, wheelBase);
    case 3: return CoachDesign(livery, wheelBase);
    case 4: return DoubleDeckerDesign(livery, wheelBase);
    // Index 0 and anything above 4 give the city bus.
    default: return CityBusDesign(livery, wheelBase);
    }
}

} // namespace citybus
