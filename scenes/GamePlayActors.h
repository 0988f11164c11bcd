#pragma once

#include "scenes/WorldLayout.h"

#include <vector>

namespace citybus {

class Button;
class GameManager;
class GameObject;
class Scene;
class Transform;
struct BusContent;
struct GamePlayCanvas;

/// The objects a route is played with, made before the components that reference them are wired.
struct StartPlaces {
    std::vector<GameObject*> startStops; ///< per city number − 1 ("CityBusStartStop")
    std::vector<Transform*> busStarts, driverStarts, passengerSpawns;
    /// Per city number − 1, per route number − 1.
    std::vector<std::vector<GameObject*>> endStops, guides, pathMarks;
    std::vector<std::vector<std::vector<Transform*>>> waypoints;
};

/// Start and end stops, guide markers, path marks and waypoints for every physical route.
StartPlaces BuildStartPlaces(Scene& scene, const WorldLayout& layout, bool snow);

/// The drivable buses, in the store's order, inactive until route setup picks one.
std::vector<GameObject*> BuildBuses(Scene& scene, const std::vector<BusContent>& buses,
                                    GamePlayCanvas& canvas, GameObject& gameManagerObject);

/// The passenger group waiting at the start stop: a holder with three home places and three passengers.
GameObject& BuildPassengerGroup(Scene& scene, std::vector<GameObject*>& passengers);

/// Wires every start stop and end stop's `BusStop`.
void WireStops(const StartPlaces& places, GameObject& group, const std::vector<GameObject*>& passengers,
               const std::vector<GameObject*>& buses);

/// The walking driver of the intro, with the scene's one fade overlay.
GameObject& BuildDriver(Scene& scene, GamePlayCanvas& canvas);

void BuildTollPlazas(Scene& scene, const WorldLayout& layout, GameManager& manager, Button& pay, bool snow);
void BuildTraffic(Scene& scene, const WorldLayout& layout, GamePlayCanvas& canvas);

} // namespace citybus
