/*
 * Builds the driving scene that the play tests share and keeps pointers to its parts for them to
 * inspect. BuildPlay writes the selections to preferences, has Populate create and wire the
 * objects, then runs one frame so that the components start with those selections. MakeCity
 * supplies the cities and records their route objects in routeObjects, which Route reads. The
 * pointers refer to objects of the scene, so they are null before BuildPlay and must not be used
 * once that scene is closed.
 */
#pragma once

#include "ads/ADS_Init.h"
#include "bus/PlayerController.h"
#include "platform/ads/AdPlatform.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/audio/AudioListener.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "play/GameController.h"
#include "play/GameManager.h"
#include "play/LevelSelection.h"
#include "play/Timer.h"
#include "state/PrefKeys.h"
#include "tests/support/TestApp.h"

#include <array>
#include <string>
#include <vector>

namespace citybus::test {

/// A small driving scene wired as the real one is: the ad bootstrap, route setup with its countdown,
/// two buses tagged "Player", four start places, a city list of four cities with four routes each
/// (a second list for country 3 shares the route objects), and the game manager with its board.
class PlayScene : public TestApp {
protected:
    static constexpr float kStep = 0.25f; ///< s per frame; exact in binary, so clock sums are exact
    static constexpr int kCities = 4;
    static constexpr int kRoutes = 4;

    /// The same four routes in every city: time limit, shown duration, km, fare, waypoints.
    struct RouteData {
        float gameTime;
        float gameShowTime;
        int km;
        int fare;
        int waypoints;
    };
    // Route n is entry n - 1. The rows differ in the cases they bring: 3, exactly 8, 9 and no
    // waypoints, and shown durations with and without full hours.
    static constexpr std::array<RouteData, kRoutes> kRouteDatas{{
        {125.0f, 5400.0f, 12, 300, 3}, // 01 Hours 30 Mints
        {200.0f, 3600.0f, 0, 350, 8},  // 01 Hours 00 Mints
        {90.0f, 7500.0f, 40, 500, 9},  // 02 Hours 05 Mints; one waypoint too many
        {60.0f, 5.0f, 7, 120, 0},      // 00 Hours 00 Mints
    }};

    /// One route's scene objects.
    struct RouteObjects {
        GameObject* guide = nullptr;
        GameObject* sprite = nullptr;
        GameObject* drop = nullptr;
        std::vector<Transform*> waypoints;
    };

    // Takes away the wait for ads to load, so tests need not step frames for it. A fixture that
    // overrides SetUp has to call this one.
    void SetUp() override { Network().SetLoadDelay(0.0f); }

    /// Stores the selections, builds the scene and runs its first frame (every Start).
    void BuildPlay(int country, int level, int player = 1) {
        // The selections must be stored before the first frame, because the components read them
        // as they start.
        app.GetPrefs().SetInt(keys::kSelectedCountry, country);
        app.GetPrefs().SetInt(keys::kCurrentLevel, level);
        app.GetPrefs().SetInt(keys::kSelectedPlayer, player);
        Build([this](Scene& s) { Populate(s); });
        StepFrames(1, kStep);
    }

    LocalAdNetwork& Network() { return AdPlatform::Of(app).Network(); }
    bool OnScreen(const std::string& unitId) {
        for (const AdOverlay& ad : Network().OnScreen())
            if (ad.unitId == unitId) return true;
        return false;
    }
    /// Active flags of pause, success, failure, loading and route board.
    std::array<bool, 5> Panels() const {
        return {manager->PausePanel->IsActiveSelf(), manager->levelCompletePanel->IsActiveSelf(),
                manager->levelFailedPanel->IsActiveSelf(), manager->loadingPanel->IsActiveSelf(),
                manager->routeSelectionPanael->IsActiveSelf()};
    }
    float TimeScale() { return app.GetTime().GetTimeScale(); }
    bool AudioPaused() { return AudioListener::IsPaused(app); }
    // Needs a completed BuildPlay, since the manager's Player is the bus chosen when the scene
    // starts.
    PlayerController& ActiveBus() { return *manager->Player->GetComponent<PlayerController>(); }
    // Takes numbers from 1 to 4, as the game does, and turns them into indexes; there is no range
    // check, so 0 or 5 would read outside the arrays.
    const RouteObjects& Route(int city, int path) const { return routeObjects[city - 1][path - 1]; }

    GameController* routes = nullptr;
    Timer* timer = nullptr;
    GameManager* manager = nullptr;
    LevelSelection* board = nullptr;
    std::array<GameObject*, 2> buses{};
    GameObject* driver = nullptr;
    GameObject* passengers = nullptr;
    // Indexed by city from 0, so city 2 is entry 1.
    std::array<Transform*, kCities> busPlaces{}, driverPlaces{}, passengerPlaces{}, pickPoints{};
    std::array<std::array<RouteObjects, kRoutes>, kCities> routeObjects{};

private:
    void Populate(Scene& s) {
        ADS_Init& ads = s.CreateObject("Ads").AddComponent<ADS_Init>();
        ads.isTestAds = false;
        ads.Int_ID_1 = "unit-int-1";
        ads.Int_ID_2 = "unit-int-2";
        ads.Int_ID_3 = "unit-int-3";
        ads.Center_Banner_ID = "unit-center";
        // Tests look for this id through OnScreen to tell whether the right banner is showing.
        ads.Right_banner_id = "unit-right";
        ads.video_ads_id = "video-game";

        GameObject& routesObject = Object(s, "Routes");
        routes = &routesObject.AddComponent<GameController>();
        timer = &routesObject.AddComponent<Timer>();
        for (std::size_t i = 0; i < buses.size(); ++i) {
            // Both buses begin inactive, so the one found active after the first frame is the one
            // the controller chose.
            buses[i] = &Object(s, "Bus" + std::to_string(i), nullptr, false);
            buses[i]->SetTag("Player");
            buses[i]->AddComponent<PlayerController>();
            routes->bus.emplace_back(buses[i]);
        }
        driver = &Object(s, "Driver");
        passengers = &Object(s, "Passengers");
        routes->driver = driver;
        routes->_Pessengers = &passengers->GetTransform();
        for (int c = 0; c < kCities; ++c) {
            // Gives x = 100, 200, 300 and 400, so a position alone tells which city's place was
            // used. The z offsets of 0, 5 and 10 keep bus, driver and passengers apart.
            const float x = 100.0f * static_cast<float>(c + 1);
            busPlaces[c] =
                &Place(s, "BusStart" + std::to_string(c), {x, 0, 0}, 90.0f * static_cast<float>(c));
            driverPlaces[c] = &Place(s, "DriverStart" + std::to_string(c), {x, 0, 5}, 45.0f);
            passengerPlaces[c] = &Place(s, "PassengerStart" + std::to_string(c), {x, 0, 10}, 30.0f);
            GameObject& pick = Object(s, "PickPoint" + std::to_string(c), nullptr, false);
            // The order of the children matters: Volume is child 0 and Marker child 1, and a test
            // reaches the Marker by that index.
            Object(s, "Volume", &pick);
            Object(s, "Marker", &pick, false);
            pickPoints[c] = &pick.GetTransform();
            routes->busStartSpwan.emplace_back(busPlaces[c]);
            routes->driverSpwan.emplace_back(driverPlaces[c]);
            routes->pessengersSpwan.emplace_back(passengerPlaces[c]);
            routes->pessengerPickPoints.emplace_back(pickPoints[c]);
            routes->cities.push_back(MakeCity(s, c, "City" + std::to_string(c + 1)));
            // A copy that refers to the same guides, sprites and drop points, so Route() fits both
            // lists. Only the copy is renamed, which lets a test tell from the name which list is
            // in use.
            routes->SpainCities.push_back(routes->cities.back());
            routes->SpainCities.back().startingCityName = "Spain" + std::to_string(c + 1);
        }

        GameObject& canvas = Object(s, "Canvas");
        timer->mins = &Add<Text>(s, "Mins", &canvas);
        timer->secs = &Add<Text>(s, "Secs", &canvas);

        GameObject& managerObject = Object(s, "Manager");
        managerObject.SetTag("GameController");
        manager = &managerObject.AddComponent<GameManager>();
        board = &managerObject.AddComponent<LevelSelection>();
        // The timer was created before the manager existed, so this link can only be made here.
        timer->gameManager = manager;
        manager->gameController = &routesObject;
        manager->MainCanvus = &canvas;
        // The panels hang under their own root rather than under Canvas, so hiding MainCanvus does
        // not hide them.
        GameObject& ui = Object(s, "UI");
        // The panels start closed; a test that finds one open knows that a call opened it.
        manager->PausePanel = &Object(s, "Pause", &ui, false);
        GameObject& complete = Object(s, "Complete", &ui, false);
        GameObject& failed = Object(s, "Failed", &ui, false);
        manager->levelCompletePanel = &complete;
        manager->levelFailedPanel = &failed;
        manager->loadingPanel = &Object(s, "Loading", &ui, false);
        GameObject& routeBoard = Object(s, "RouteBoard", &ui, false);
        manager->routeSelectionPanael = &routeBoard;
        manager->TollPlazaPanel = &Object(s, "Toll", &ui, false);
        manager->currentCity = &Add<Text>(s, "CurrentCity", &complete);
        manager->endCity = &Add<Text>(s, "EndCity", &complete);
        manager->distanceTarvelled = &Add<Text>(s, "Distance", &complete);
        manager->cash = &Add<Text>(s, "Cash", &complete);
        manager->pessengerComfort = &Add<Text>(s, "Comfort", &complete);
        manager->timeBouns = &Add<Text>(s, "TimeBonus", &complete);
        manager->totalRevenue = &Add<Text>(s, "Total", &complete);
        manager->failedCurrentCity = &Add<Text>(s, "FailedCurrentCity", &failed);
        manager->failedEndCity = &Add<Text>(s, "FailedEndCity", &failed);

        board->gameController = routes;
        board->showImage = &Add<Image>(s, "Title", &routeBoard);
        // Rows are added in route order, so row index r stands for route r + 1.
        for (int r = 0; r < kRoutes; ++r) {
            GameObject& row = Object(s, "Row" + std::to_string(r + 1), &routeBoard);
            // The labels are assigned by position: from, to, distance, time. Swapping two would
            // compile and put texts in the wrong column.
            board->routes.push_back({&Add<Text>(s, "From", &row), &Add<Text>(s, "To", &row),
                                     &Add<Text>(s, "Distance", &row), &Add<Text>(s, "Time", &row)});
        }
        // One title per city in the same order as the city list; stored city 2 shows "title-2".
        for (int c = 0; c < kCities; ++c)
            board->titleImages.push_back("title-" + std::to_string(c + 1));
    }

    Transform& Place(Scene& s, const std::string& name, glm::vec3 position, float yaw) {
        Transform& place = s.CreateObject(name).GetTransform();
        place.SetPosition(position);
        // The place has no parent, so its local yaw is also its world yaw.
        place.SetLocalEulerAngles({0.0f, yaw, 0.0f});
        return place;
    }

    // Creates the objects of the city's four routes and enters them twice: in the returned City
    // for the game and in routeObjects[c] for the tests. Indexes count from 0 but names from 1, so
    // c = 1 and r = 2 with the name "City2" give the end city "ToCity2-3".
    City MakeCity(Scene& s, int c, const std::string& name) {
        City city;
        city.startingCityName = name;
        for (int r = 0; r < kRoutes; ++r) {
            const RouteData& data = kRouteDatas[static_cast<std::size_t>(r)];
            const std::string tag = name + "-" + std::to_string(r + 1);
            // A reference, so the pointers set below land in the fixture's table and not in a
            // temporary.
            RouteObjects& objects = routeObjects[c][r];
            objects.guide = &Object(s, "Guide" + tag, nullptr, false);
            objects.sprite = &Object(s, "Sprite" + tag, nullptr, false);
            objects.drop = &Object(s, "Drop" + tag, nullptr, false);
            CityPaths path;
            path.endCityName = "To" + tag;
            path.pathSprite = objects.sprite;
            path.gameTime = data.gameTime;
            path.gameShowTime = data.gameShowTime;
            path.pathDistane = data.km;
            path.cash = data.fare;
            path.pessengerDropPoint = &objects.drop->GetTransform();
            for (int w = 0; w < data.waypoints; ++w) {
                objects.waypoints.push_back(
                    &Object(s, "Waypoint" + tag + "-" + std::to_string(w)).GetTransform());
                // The same Transform goes into both lists in the same order, which lets a test
                // compare slot i with waypoint i.
                path.distanceWaypoints.emplace_back(objects.waypoints.back());
            }
            city.cityPath.push_back(path);
            // Added once per route, together with cityPath, so that the two lists keep the same
            // index for a route.
            city.pathPointsObject.emplace_back(objects.guide);
        }
        return city;
    }
};

} // namespace citybus::test
