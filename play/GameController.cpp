/*
 * Sets up a drive in two stages that share one entry point: first the city, then the route. Start
 * picks the country's city list and runs the first stage alone by passing route 0; a later call
 * with a real route number adds the guide objects, the waypoints and the countdown. IsStart
 * decides whether a call also moves the bus and driver, so it must be true before a call meant to
 * put them back at the start. Numbers are one-based outside and turned into list indexes only at
 * the lookup.
 */
#include "play/GameController.h"

#include "platform/Application.h"
#include "platform/TextFormat.h"
#include "play/Timer.h"
#include "state/PrefKeys.h"

#include <array>
#include <string>

namespace citybus {

namespace {

// "SelectedCountry" 1 to 8 names these lists, in this order.
constexpr std::array<std::vector<City> GameController::*, 8> kCountryLists{
    &GameController::ChinaCities,     &GameController::EnglandCities,  &GameController::SpainCities,
    &GameController::USACities,       &GameController::CanadaCities,   &GameController::BrazilCities,
    &GameController::ArgentinaCities, &GameController::AustraliaCities};

constexpr int kLastPlacedCity = 4;
constexpr int kLastArmedRoute = 4;

/// The entry at a zero-based index, or null when there is none (stored numbers may address nothing).
template <class T> T* EntryAt(const std::vector<Ref<T>>& list, int index) {
    // The negative test must come first, because a negative index cast to size_t would become a
    // huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}

/// Position and local rotation of a start place.
void TakePlace(Transform& target, const Transform* place) {
    // Without a start place the target stays where it is.
    if (!place) return;
    target.SetPosition(place->GetPosition());
    // Position is copied in world space but rotation in local space, so the target faces as the
    // place does only while their parents are turned alike.
    target.SetLocalRotation(place->GetLocalRotation());
}

} // namespace

void GameController::Start() {
    PreferenceStore& prefs = GetPrefs();
    const int country = prefs.GetInt(keys::kSelectedCountry);
    // Country 3, for example, reads slot 2, SpainCities. The list is copied, so later changes to
    // the country's own list do not reach cities.
    if (country >= 1 && country <= static_cast<int>(kCountryLists.size()))
        cities = this->*kCountryLists[static_cast<std::size_t>(country - 1)];
    if (country == 1) GetLog().Info(std::to_string(country) + "------>");
    GetApp().GetInput().SetKeepScreenAwake(true);
    points.assign(kPointSlots, {});
    IsStart = true;
    prefs.SetInt(keys::kSpawnPointsGenerated, 0);
    // Route 0 ends the set-up after the city is placed, leaving the countdown unarmed until a
    // route is given.
    _GameController(prefs.GetInt(keys::kCurrentLevel), 0);
}

void GameController::_GameController(int cityNum, int pathNUm) {
    GetLog().Info("CityNo------->" + std::to_string(cityNum));
    GetLog().Info("PathNo------->" + std::to_string(pathNUm));
    if (cityNum < 1 || cityNum > kLastPlacedCity) return;
    PlaceCity(cityNum);
    if (pathNUm < 1 || pathNUm > kLastArmedRoute) return;
    SetUpRoute(cityNum, pathNUm);
}

void GameController::PlaceCity(int cityNum) {
    Logger& log = GetLog();
    PreferenceStore& prefs = GetPrefs();
    // The bus and driver places follow the cityNum argument, while the passengers below follow the
    // stored level. They match only when the caller passes the stored level, as Start does.
    const int city = cityNum - 1;
    if (cityNum == 2)
        log.Info("shilfilmValue------------------->" + std::to_string(prefs.GetInt(keys::kCurrentLevel)));
    if (cityNum == 3)
        log.Info("shurliValue------------------->" + std::to_string(prefs.GetInt(keys::kCurrentLevel)));

    // The passenger group and the start stop follow the stored city, read again here.
    if (Transform* spawn = EntryAt(pessengersSpwan, prefs.GetInt(keys::kCurrentLevel) - 1))
        _Pessengers->SetPositionAndRotation(spawn->GetPosition(), spawn->GetRotation());
    if (Transform* pick = EntryAt(pessengerPickPoints, prefs.GetInt(keys::kCurrentLevel) - 1))
        pick->GetGameObject().SetActive(true);

    if (cityNum == 1) log.Info("IsstartValue------>" + FormatBool(IsStart));
    // Passengers and the start stop are set on every call; from here on, only a fresh start moves
    // the bus and driver.
    if (!IsStart) return;
    // Unlike the city number, this one is used as a list index unchanged, so 0 is the first bus.
    const int selected = prefs.GetInt(keys::kSelectedPlayer);
    if (cityNum == 1) log.Info("SelectedPlayer-------->" + std::to_string(selected));
    // Only the chosen bus is activated: the scene keeps every bus inactive until now.
    if (GameObject* chosen = EntryAt(bus, selected)) {
        chosen->SetActive(true);
        TakePlace(chosen->GetTransform(), EntryAt(busStartSpwan, city));
    }
    TakePlace(driver->GetTransform(), EntryAt(driverSpwan, city));
    if (cityNum == 3) log.Info("Here in buses");
    // Cleared so that the later call that adds a route leaves the bus where the player has driven
    // it.
    IsStart = false;
}

void GameController::SetUpRoute(int cityNum, int pathNUm) {
    if (cityNum == 1 && pathNUm == 1) GetLog().Info("Here in Path number switch");
    // Looked up before anything is switched on, so an unknown route changes nothing in the scene.
    const CityPaths* route = RouteAt(cityNum, pathNUm);
    if (!route) return;
    if (GameObject* guide = GuideObjectAt(cityNum, pathNUm)) guide->SetActive(true);
    if (GameObject* sprite = route->pathSprite.Get()) sprite->SetActive(true);
    if (Transform* drop = route->pessengerDropPoint.Get()) drop->GetGameObject().SetActive(true);
    // The time is set before the countdown is started, so it never runs on the previous route's
    // figure.
    if (Timer* timer = GetComponent<Timer>()) {
        timer->gameTime = route->gameTime;
        timer->isTimeStart = true;
    }
    const auto& waypoints = route->distanceWaypoints;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        // With 10 waypoints and 8 slots, the first eight are kept, one error is logged and the
        // loop ends.
        if (i >= points.size()) {
            GetLog().Error("GameController: route " + std::to_string(pathNUm) + " of city " +
                           std::to_string(cityNum) + " has " + std::to_string(waypoints.size()) +
                           " distance waypoints; only " + std::to_string(points.size()) + " fit");
            break;
        }
        points[i] = waypoints[i];
    }
}

// The pointer leads into cities, so it must not be kept across a reassignment of that list.
const City* GameController::CityAt(int cityNum) const {
    if (cityNum < 1 || static_cast<std::size_t>(cityNum) > cities.size()) return nullptr;
    return &cities[static_cast<std::size_t>(cityNum - 1)];
}

const CityPaths* GameController::RouteAt(int cityNum, int pathNum) const {
    const City* city = CityAt(cityNum);
    if (!city || pathNum < 1 || static_cast<std::size_t>(pathNum) > city->cityPath.size()) return nullptr;
    return &city->cityPath[static_cast<std::size_t>(pathNum - 1)];
}

GameObject* GameController::GuideObjectAt(int cityNum, int pathNum) const {
    const City* city = CityAt(cityNum);
    // Route 0 gives index -1, which EntryAt turns into null.
    return city ? EntryAt(city->pathPointsObject, pathNum - 1) : nullptr;
}

Transform* GameController::PickPointAt(int cityNum) const {
    return EntryAt(pessengerPickPoints, cityNum - 1);
}

} // namespace citybus
