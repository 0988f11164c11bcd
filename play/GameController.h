#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "state/City.h"

#include <cstddef>
#include <vector>

namespace citybus {

/// Route setup: places the stored city's bus, driver and waiting passengers, and turns a picked
/// route into active scene objects and an armed countdown (the `Timer` on the same object). Holds
/// the route catalogue and the scene's start places.
class GameController : public ComponentOf<GameController> {
    CITYBUS_COMPONENT(GameController)
public:
    static constexpr std::size_t kPointSlots = 8;

    // Scene contract. Start places are shared by every country: entry n − 1 serves city number n.
    Ref<GameObject> driver;                          ///< the walking driver of the intro
    Ref<Transform> _Pessengers;                      ///< the passenger group waiting at the start stop
    std::vector<Ref<GameObject>> bus;                ///< by "SelectedPlayer", in the store's order
    std::vector<Ref<Transform>> busStartSpwan;       ///< by city number − 1
    std::vector<Ref<Transform>> driverSpwan;         ///< by city number − 1
    std::vector<Ref<Transform>> pessengersSpwan;     ///< by "CurrentLevel" − 1
    std::vector<Ref<Transform>> pessengerPickPoints; ///< by "CurrentLevel" − 1; child 1 is the stop's marker
    std::vector<City> cities;                        ///< the list kept when "SelectedCountry" names none
    std::vector<City> ChinaCities;                   ///< country 1
    std::vector<City> EnglandCities;                 ///< country 2
    std::vector<City> SpainCities;                   ///< country 3
    std::vector<City> USACities;                     ///< country 4
    std::vector<City> CanadaCities;                  ///< country 5
    std::vector<City> BrazilCities;                  ///< country 6
    std::vector<City> ArgentinaCities;               ///< country 7
    std::vector<City> AustraliaCities;               ///< country 8
    std::vector<City> NewzealandCities;              ///< no country number selects it

    // Run-time state.
    bool IsStart = false; ///< the next set-up places the bus and the driver
    std::vector<Ref<Transform>> points = std::vector<Ref<Transform>>(kPointSlots); ///< the route's waypoints

    void Start() override;

    /// Places city `cityNum` (1 to 4) and, for `pathNUm` 1 to 4, sets up that route; other numbers
    /// stop the set-up at that point. Both are one-based.
    void _GameController(int cityNum, int pathNUm);

    /// The city of a one-based number in `cities`, or null when the list has none.
    const City* CityAt(int cityNum) const;
    /// Route `pathNum` (one-based) of that city, or null.
    const CityPaths* RouteAt(int cityNum, int pathNum) const;
    /// The guide object of that route, or null.
    GameObject* GuideObjectAt(int cityNum, int pathNum) const;
    /// The start stop of a one-based city number, or null.
    Transform* PickPointAt(int cityNum) const;

private:
    void PlaceCity(int cityNum);
    void SetUpRoute(int cityNum, int pathNUm);
};

} // namespace citybus
