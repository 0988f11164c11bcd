/*
 * Pins down what GameController does when the scene starts and when _GameController is called with
 * a city and a route number. At start it swaps in the city list of the stored country and places
 * bus, driver and passengers. Later calls either place them again, while IsStart is set, or arm a
 * route: its objects, waypoint slots and countdown. Most tests build the shared driving scene
 * first, then disturb some state by hand so that the effect of the next call stands out.
 */
#include "tests/play/PlayScene.h"

#include <glm/gtc/epsilon.hpp>

namespace citybus::test {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
// q and -q describe the same rotation, hence the absolute value. The dot product is the cosine of
// half the angle between the two, so this limit accepts a difference of about half a degree.
bool Near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

std::vector<std::string> LogLines(Application& app) {
    // Keeps the captured order, so a test can compare the whole sequence and notice an extra or
    // missing line.
    std::vector<std::string> lines;
    for (const auto& line : app.GetLog().Captured())
        lines.push_back(line.text);
    return lines;
}

using GameControllerTest = PlayScene;

TEST_F(GameControllerTest, CountryNumberPicksTheCityList) {
    // Each list holds one city named after the list; the scene's own list is "Default".
    struct Case {
        int country;
        const char* list;
    };
    const Case cases[] = {{1, "China"},   {2, "England"}, {3, "Spain"},     {4, "USA"},
                          {5, "Canada"},  {6, "Brazil"},  {7, "Argentina"}, {8, "Australia"},
                          {0, "Default"}, {9, "Default"}, {-1, "Default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        // The previous case's scene and log go first; otherwise the line logged for country 1
        // would still be found in the cases after it.
        app.CloseScene();
        app.GetLog().ClearCaptured();
        app.GetPrefs().SetInt(keys::kSelectedCountry, c.country);
        GameController* controller = nullptr;
        Build([&](Scene& s) {
            controller = &s.CreateObject("Routes").AddComponent<GameController>();
            const std::pair<std::vector<City> GameController::*, const char*> lists[] = {
                {&GameController::cities, "Default"},
                {&GameController::ChinaCities, "China"},
                {&GameController::EnglandCities, "England"},
                {&GameController::SpainCities, "Spain"},
                {&GameController::USACities, "USA"},
                {&GameController::CanadaCities, "Canada"},
                {&GameController::BrazilCities, "Brazil"},
                {&GameController::ArgentinaCities, "Argentina"},
                {&GameController::AustraliaCities, "Australia"},
                {&GameController::NewzealandCities, "Newzealand"}};
            for (const auto& [list, name] : lists)
                (controller->*list).push_back(City{name, {}, {}});
        });
        StepFrames(1, kStep);
        ASSERT_EQ(controller->cities.size(), 1u);
        EXPECT_EQ(controller->cities[0].startingCityName, c.list);
        EXPECT_EQ(Logged("1------>"), c.country == 1);
    }
}

TEST_F(GameControllerTest, StartPlacesTheStoredCityWithTheStoredBus) {
    BuildPlay(3, 2, 1);
    EXPECT_EQ(routes->cities[0].startingCityName, "Spain1");
    EXPECT_FALSE(buses[0]->IsActiveSelf());
    ASSERT_TRUE(buses[1]->IsActiveSelf());
    EXPECT_TRUE(Near(buses[1]->GetTransform().GetPosition(), busPlaces[1]->GetPosition()));
    // The bus is compared by local rotation and the passengers by world rotation. The objects here
    // have no parent, so the two agree.
    EXPECT_TRUE(Near(buses[1]->GetTransform().GetLocalRotation(), busPlaces[1]->GetLocalRotation()));
    EXPECT_TRUE(Near(driver->GetTransform().GetPosition(), driverPlaces[1]->GetPosition()));
    EXPECT_TRUE(Near(passengers->GetTransform().GetPosition(), passengerPlaces[1]->GetPosition()));
    EXPECT_TRUE(Near(passengers->GetTransform().GetRotation(), passengerPlaces[1]->GetRotation()));
    for (int c = 0; c < kCities; ++c)
        EXPECT_EQ(pickPoints[c]->GetGameObject().IsActiveSelf(), c == 1) << c;
    EXPECT_FALSE(routes->IsStart);
    EXPECT_TRUE(app.GetInput().GetKeepScreenAwake());
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kSpawnPointsGenerated), 0);
    // A value of 0 could also come from a key that was not there, so this shows that it was really
    // written.
    EXPECT_TRUE(app.GetPrefs().HasKey(keys::kSpawnPointsGenerated));
    EXPECT_EQ(manager->Player.Get(), buses[1]);
}

TEST_F(GameControllerTest, BusAndDriverFollowTheCityNumberPassengersTheStoredCity) {
    BuildPlay(0, 2);
    // The placement at start has already cleared IsStart, so it must be set again for the next
    // call to place anything.
    routes->IsStart = true;
    routes->_GameController(3, 0);
    EXPECT_TRUE(Near(buses[1]->GetTransform().GetPosition(), busPlaces[2]->GetPosition()));
    EXPECT_TRUE(Near(driver->GetTransform().GetPosition(), driverPlaces[2]->GetPosition()));
    // The call names city 3 (index 2), but the passengers go by the stored city 2 (index 1), and
    // so does the pick point checked below.
    EXPECT_TRUE(Near(passengers->GetTransform().GetPosition(), passengerPlaces[1]->GetPosition()));
    EXPECT_FALSE(pickPoints[2]->GetGameObject().IsActiveSelf());
}

TEST_F(GameControllerTest, ProgressLinesOfEachCityPart) {
    BuildPlay(0, 2);
    struct Case {
        int city, path;
        bool isStart;
        std::vector<std::string> lines;
    };
    // The lines must match exactly and in order. With IsStart set, cities 1 to 4 place the bus;
    // route 0 picks no route, which leaves only the city part to observe.
    const std::vector<Case> cases = {
        {1,
         0,
         true,
         {"CityNo------->1", "PathNo------->0", "IsstartValue------>True", "SelectedPlayer-------->1"}},
        {1, 0, false, {"CityNo------->1", "PathNo------->0", "IsstartValue------>False"}},
        {1,
         1,
         false,
         {"CityNo------->1", "PathNo------->1", "IsstartValue------>False", "Here in Path number switch"}},
        {2, 0, true, {"CityNo------->2", "PathNo------->0", "shilfilmValue------------------->2"}},
        {3,
         0,
         true,
         {"CityNo------->3", "PathNo------->0", "shurliValue------------------->2", "Here in buses"}},
        {4, 0, true, {"CityNo------->4", "PathNo------->0"}},
        // No city part: nothing is placed and IsStart stays set.
        {5, 0, true, {"CityNo------->5", "PathNo------->0"}},
        {0, 2, true, {"CityNo------->0", "PathNo------->2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "city " << c.city << " route " << c.path);
        routes->IsStart = c.isStart;
        // Switched off before the call, so finding the bus active afterwards proves that this case
        // placed it.
        buses[1]->SetActive(false);
        app.GetLog().ClearCaptured();
        routes->_GameController(c.city, c.path);
        EXPECT_EQ(LogLines(app), c.lines);
        const bool placed = c.isStart && c.city >= 1 && c.city <= 4;
        EXPECT_EQ(buses[1]->IsActiveSelf(), placed);
        // IsStart is used up by a placement and by nothing else here: city 5 with IsStart set
        // leaves it set.
        EXPECT_EQ(routes->IsStart, c.isStart && !placed);
    }
}

TEST_F(GameControllerTest, PickingARouteArmsItWithoutMovingBusOrDriver) {
    BuildPlay(0, 2);
    // Positions that match no start place, so a move by the call would show. The pick point is
    // switched off for the same reason.
    buses[1]->GetTransform().SetPosition({1, 2, 3});
    driver->GetTransform().SetPosition({4, 5, 6});
    passengers->GetTransform().SetPosition({7, 8, 9});
    pickPoints[1]->GetGameObject().SetActive(false);
    routes->_GameController(2, 3);

    const RouteObjects& picked = Route(2, 3);
    EXPECT_TRUE(picked.guide->IsActiveSelf());
    EXPECT_TRUE(picked.sprite->IsActiveSelf());
    EXPECT_TRUE(picked.drop->IsActiveSelf());
    EXPECT_FALSE(Route(2, 2).guide->IsActiveSelf());
    // Route numbers count from 1 and the table from 0, so route 3 is entry 2, with a limit of 90
    // s.
    EXPECT_EQ(timer->gameTime, kRouteDatas[2].gameTime);
    EXPECT_TRUE(timer->isTimeStart);
    EXPECT_EQ(buses[1]->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(driver->GetTransform().GetPosition(), glm::vec3(4, 5, 6));
    EXPECT_TRUE(Near(passengers->GetTransform().GetPosition(), passengerPlaces[1]->GetPosition()));
    EXPECT_TRUE(pickPoints[1]->GetGameObject().IsActiveSelf());
}

TEST_F(GameControllerTest, WaypointsFillEightSlotsAndStopAtANinth) {
    BuildPlay(0, 2);
    routes->_GameController(2, 2); // 8 waypoints
    for (std::size_t i = 0; i < GameController::kPointSlots; ++i)
        EXPECT_EQ(routes->points[i].Get(), Route(2, 2).waypoints[i]) << i;

    // Slots 0 to 2 are overwritten and slots 3 to 7 still hold the waypoints of route 2, because a
    // shorter route does not clear the rest.
    routes->_GameController(2, 1); // 3 waypoints: the rest keep what they held
    for (std::size_t i = 0; i < GameController::kPointSlots; ++i)
        EXPECT_EQ(routes->points[i].Get(), i < 3 ? Route(2, 1).waypoints[i] : Route(2, 2).waypoints[i]) << i;
    EXPECT_EQ(app.GetLog().CountStartingWith("GameController: route"), 0);

    // The ninth waypoint is dropped with a log line, and the arming still runs to its end: the
    // drop point and the countdown are checked after it.
    routes->_GameController(2, 3); // 9 waypoints
    ASSERT_EQ(routes->points.size(), GameController::kPointSlots);
    for (std::size_t i = 0; i < GameController::kPointSlots; ++i)
        EXPECT_EQ(routes->points[i].Get(), Route(2, 3).waypoints[i]) << i;
    EXPECT_TRUE(Logged("GameController: route 3 of city 2 has 9 distance waypoints; only 8 fit"));
    EXPECT_TRUE(Route(2, 3).drop->IsActiveSelf());
    EXPECT_EQ(timer->gameTime, kRouteDatas[2].gameTime);
    EXPECT_TRUE(timer->isTimeStart);
}

TEST_F(GameControllerTest, RouteNumbersOutsideOneToFourNeverTouchTheCountdown) {
    BuildPlay(0, 2);
    EXPECT_FALSE(timer->isTimeStart);
    // 42 is the limit of no route in the table, so a call that wrote the countdown would be
    // noticed.
    timer->gameTime = 42.0f;
    for (int path : {0, 5, -1}) {
        routes->_GameController(2, path);
        EXPECT_EQ(timer->gameTime, 42.0f) << path;
        EXPECT_FALSE(timer->isTimeStart) << path;
    }
    for (const auto& city : routeObjects)
        for (const RouteObjects& route : city)
            EXPECT_FALSE(route.guide->IsActiveSelf());
}

TEST_F(GameControllerTest, RoutesTheListDoesNotHaveAreSkipped) {
    BuildPlay(0, 2);
    // Shrinks the list after the start to one city with two routes. Route() still works below
    // because it reads the fixture's own pointers, not this list.
    routes->cities.resize(1);
    routes->cities[0].cityPath.resize(2);
    routes->_GameController(1, 3); // the city has two routes
    routes->_GameController(2, 1); // the list has one city
    EXPECT_FALSE(timer->isTimeStart);
    EXPECT_FALSE(Route(1, 3).guide->IsActiveSelf());
    EXPECT_FALSE(Route(2, 1).guide->IsActiveSelf());
}

} // namespace
} // namespace citybus::test
