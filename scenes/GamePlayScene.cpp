/*
 * Assembles the driving scene in one pass, from the map through to the theme. BuildGamePlay makes
 * the objects and joins them, while the helpers above it define materials, turn the content's
 * lists into city records, derive lanes and set the theme. The StartPlaces value ties the steps
 * together: stops are wired, spawn lists filled and routes built from it, by start area index.
 * Order matters, since later calls take the canvas, buses, passengers and driver that earlier
 * calls returned.
 */
#include "scenes/GamePlayScene.h"

#include "bus/BusRecovery.h"
#include "bus/CameraListener.h"
#include "hud/DestinationDisplay.h"
#include "hud/MiniMap.h"
#include "hud/zr_EnvirementManager.h"
#include "menu/AudioController.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureCatalog.h"
#include "play/GameController.h"
#include "play/GameManager.h"
#include "play/LevelSelection.h"
#include "play/Timer.h"
#include "scenes/GameContent.h"
#include "scenes/GamePlayActors.h"
#include "scenes/GamePlayCanvas.h"
#include "scenes/WorldBuilder.h"
#include "scenes/models/ModelShelf.h"
#include "state/PrefKeys.h"

namespace citybus {

namespace {

// BuildTheme looks up "road", "ground", "sky-snow" and "sky-forest" by these names, so this has to
// run before it, and a renamed material has to change in both places.
void DefineMaterials(Application& app) {
    MaterialLibrary& library = MaterialLibrary::Of(app);
    library.Define("road", std::string(TextureCatalog::kAsphalt));
    library.Define("ground", std::string(TextureCatalog::kGrass));
    library.Define("building", std::string(TextureCatalog::kBuilding), glm::vec4(0.85f, 0.8f, 0.75f, 1.0f));
    library.Define("bark", "white", glm::vec4(0.4f, 0.27f, 0.15f, 1.0f));
    library.Define("leaves", "white", glm::vec4(0.2f, 0.5f, 0.22f, 1.0f));
    library.Define("snowcap", std::string(TextureCatalog::kSnow), glm::vec4(0.95f, 0.97f, 1.0f, 1.0f));
    library.Define("sky-snow", std::string(TextureCatalog::kSkySnow));
    library.Define("sky-forest", std::string(TextureCatalog::kSkyForest));
}

/// The city records of one list: city n's route r runs on start area n's physical route r.
std::vector<City> MakeCities(const CityListContent& list, const StartPlaces& places,
                             const WorldLayout& layout) {
    std::vector<City> cities;
    for (std::size_t c = 0; c < list.cities.size(); ++c) {
        const CityContent& source = list.cities[c];
        City city;
        city.startingCityName = source.name;
        // Cities beyond the number of start areas share them in turn: with 3 areas, city 4 uses
        // area 1. A list with cities needs at least one start stop, or the remainder has no
        // divisor.
        const std::size_t area = c % places.startStops.size();
        for (std::size_t r = 0; r < source.routes.size(); ++r) {
            const RouteContent& route = source.routes[r];
            // Routes wrap the same way over the area's end stops: with 2 stops, route 3 runs on
            // physical route 1. This index also reads the layout's routes, pathMarks, waypoints
            // and guides, so those must be at least as long as endStops for the area.
            const std::size_t physical = r % places.endStops[area].size();
            CityPaths path;
            path.endCityName = route.to;
            // Time limits belong to the road, the same for every country's city on it.
            path.gameTime = layout.startAreas[area].routes[physical].timeLimit;
            path.pathSprite = places.pathMarks[area][physical];
            // Content gives minutes and the record holds seconds, so 12 becomes 720. gameTime
            // above is taken from the layout with no conversion.
            path.gameShowTime = static_cast<float>(route.shownMinutes) * 60.0f;
            path.pathDistane = route.km;
            path.cash = route.fare;
            path.pessengerDropPoint = &places.endStops[area][physical]->GetTransform();
            for (Transform* point : places.waypoints[area][physical])
                path.distanceWaypoints.emplace_back(point);
            city.cityPath.push_back(std::move(path));
            city.pathPointsObject.emplace_back(places.guides[area][physical]);
        }
        cities.push_back(std::move(city));
    }
    return cities;
}

/// The right-hand lanes of every straight street piece, both ways, for putting a bus back.
std::vector<LaneSegment> LanesOf(const WorldLayout& layout) {
    std::vector<LaneSegment> lanes;
    for (const RoadLayout& road : layout.roads) {
        // A piece counts as straight when one side is more than 1.5 times the other: 40 by 10 runs
        // along x, while 12 by 10 passes neither test and is skipped.
        const bool alongX = road.size.x > road.size.z * 1.5f;
        const bool alongZ = road.size.z > road.size.x * 1.5f;
        if (!alongX && !alongZ) continue; // a junction square: no one way along it
        const glm::vec3 axis = alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        const float half = 0.5f * (alongX ? road.size.x : road.size.z);
        for (const float way : {1.0f, -1.0f}) {
            const glm::vec3 heading = axis * way;
            const glm::vec3 lane = road.centre + RightOf(heading) * layout.laneOffset;
            // The first point lies half a length behind the centre and the second half a length
            // ahead, so the order of the points gives the driving direction. A 40 long piece
            // centred on x = 0 gives -20 to 20 one way and 20 to -20 the other.
            lanes.push_back({lane - heading * half, lane + heading * half});
        }
    }
    return lanes;
}

void FillCatalogue(GameController& routes, const GameContent& content, const StartPlaces& places) {
    // Paired with the catalogue's lists by position, not by name: the catalogue must give China's
    // list first, England's second and so on, or cities land under the wrong country.
    std::vector<City>* lists[] = {&routes.ChinaCities,     &routes.EnglandCities,   &routes.SpainCities,
                                  &routes.USACities,       &routes.CanadaCities,    &routes.BrazilCities,
                                  &routes.ArgentinaCities, &routes.AustraliaCities, &routes.NewzealandCities};
    const auto& catalogue = content.content.catalogue;
    // Stops at the shorter side: catalogue lists past the ninth are ignored, and with fewer than
    // nine the remaining country vectors are left as they were.
    for (std::size_t l = 0; l < catalogue.lists.size() && l < std::size(lists); ++l) {
        *lists[l] = MakeCities(catalogue.lists[l], places, content.layout);
        // The default list is matched by name and becomes the starting set of cities. Without a
        // match, routes.cities is left untouched.
        if (catalogue.lists[l].name == catalogue.defaultList) routes.cities = *lists[l];
    }
}

void BuildTheme(Scene& scene, const WorldObjects& world, zr_EName look) {
    MaterialLibrary& library = MaterialLibrary::Of(scene.GetApp());
    GameObject& fall = scene.CreateObject("SnowFall");
    GameObject& object = scene.CreateObject("Envirement");
    zr_EnvirementManager& theme = object.AddComponent<zr_EnvirementManager>();
    theme.EnvirementName = look;
    theme.SnowSkyBox = library.Get("sky-snow");
    theme.ForestSkyBox = library.Get("sky-forest");
    theme.Road = library.Get("road");
    theme.RoadSides = library.Get("ground");
    theme.SnowTexture = std::string(TextureCatalog::kSideSnow);
    theme.SnowRoadTexture = std::string(TextureCatalog::kRoadSnow);
    theme.ForestRoadTexture = std::string(TextureCatalog::kRoadForest);
    theme.ForestSideTexture = std::string(TextureCatalog::kSideForest);
    theme.SnowEnvirementEelemets = world.snowGroup;
    theme.SnowFall = &fall;
    theme.ForestEnvirementElements = world.forestGroup;
    // The place's air: the city's hum everywhere, winter wind or woodland birds over it.
    GameObject& ambience = scene.CreateObject("Ambience");
    // Each call makes a child of Ambience named after its clip, with its own looping source, so
    // two beds can sound together at separate volumes.
    auto bed = [&](std::string_view clip, float volume) {
        AudioSource& sound =
            scene.CreateObject(std::string(clip), &ambience.GetTransform()).AddComponent<AudioSource>();
        sound.clip = std::string(clip);
        sound.volume = volume;
        sound.loop = true;
        sound.playOnAwake = true;
        sound.priority = 40;
    };
    bed(AudioClipLibrary::kCityHum, 0.3f);
    bed(look == zr_EName::Snow ? AudioClipLibrary::kWind : AudioClipLibrary::kBirds, 0.45f);
    RenderSettings& render = scene.GetSystem<RenderSettings>();
    render.fog = true;
    render.fogColor =
        look == zr_EName::Snow ? glm::vec4(0.85f, 0.88f, 0.92f, 1) : glm::vec4(0.7f, 0.8f, 0.85f, 1);
}

} // namespace

void BuildGamePlay(Scene& scene, const GameContent& content) {
    Application& app = scene.GetApp();
    DefineMaterials(app);
    // Scenery shares one physics object per city block: the cells follow the street grid.
    const WorldContent& grid = content.content.world;
    scene.GetSystem<PhysicsWorld>().SetSceneryCells(grid.origin, grid.spacing);
    const WorldObjects world = BuildWorld(scene, content.layout);
    // Snowy countries drive in winter; the rest in green woods.
    const int country = app.GetPrefs().GetInt(keys::kSelectedCountry);
    // The one flag goes to the start places, the toll plazas and the theme, which keeps their
    // season in agreement. Countries other than 2 and 5 get the forest look.
    const bool winter = country == 2 || country == 5;
    StartPlaces places = BuildStartPlaces(scene, content.layout, winter);

    // Route setup first: its start places the bus before anything else looks for it.
    GameObject& routeObject = scene.CreateObject("GameController");
    GameController& routes = routeObject.AddComponent<GameController>();
    Timer& timer = routeObject.AddComponent<Timer>();

    GameObject& managerObject = scene.CreateObject("GameManager");
    // The tag differs from the object's name: a search for the tag "GameController" leads to the
    // manager's object, while the object named "GameController" holds the route setup and gets no
    // such tag here.
    managerObject.SetTag("GameController");
    GameManager& manager = managerObject.AddComponent<GameManager>();
    LevelSelection& board = managerObject.AddComponent<LevelSelection>();

    GameObject& mapCameraObject = scene.CreateObject("MiniMapCamera");
    mapCameraObject.GetTransform().SetPosition({0, 180, 0});
    Camera& mapCamera = mapCameraObject.AddComponent<Camera>();
    mapCamera.orthographic = true;
    mapCamera.orthographicSize = 90.0f;
    mapCamera.depth = 2.0f;
    mapCamera.farClipPlane = 400.0f;

    GamePlayCanvas canvas = BuildGamePlayCanvas(scene, manager, board, timer, mapCamera);
    std::vector<GameObject*> buses = BuildBuses(scene, content.content.buses, canvas, managerObject);
    const std::vector<LaneSegment> lanes = LanesOf(content.layout);
    for (GameObject* bus : buses) {
        BusRecovery& recovery = bus->AddComponent<BusRecovery>();
        recovery.lanes = lanes;
        // One height serves the lanes of the whole map, taken from the first area's bus start,
        // with 0 when the layout has no areas.
        recovery.laneHeight =
            content.layout.startAreas.empty() ? 0.0f : content.layout.startAreas[0].busStart.y;
    }
    std::vector<GameObject*> passengers;
    GameObject& group = BuildPassengerGroup(scene, passengers);
    WireStops(places, group, passengers, buses);
    GameObject& driver = BuildDriver(scene, canvas);
    BuildTollPlazas(scene, content.layout, manager, *canvas.tollPay, winter);
    BuildTraffic(scene, content.layout, canvas);
    mapCameraObject.AddComponent<MiniMap>();
    BuildGuidance(scene, canvas, manager, routes, driver, mapCameraObject);

    routes.driver = &driver;
    routes._Pessengers = &group.GetTransform();
    for (GameObject* bus : buses) {
        routes.bus.emplace_back(bus);
        // The display shows where the chosen route goes.
        for (DestinationDisplay* display : bus->GetComponentsInChildren<DestinationDisplay>(true))
            display->routes = &routes;
    }
    // These four lists run in parallel: entry c in each belongs to start area c, the index
    // MakeCities gets for city c before wrapping begins.
    for (std::size_t c = 0; c < places.startStops.size(); ++c) {
        routes.busStartSpwan.emplace_back(places.busStarts[c]);
        routes.driverSpwan.emplace_back(places.driverStarts[c]);
        routes.pessengersSpwan.emplace_back(places.passengerSpawns[c]);
        routes.pessengerPickPoints.emplace_back(&places.startStops[c]->GetTransform());
    }
    FillCatalogue(routes, content, places);
    timer.gameManager = &manager;
    // The manager gets the object while the board gets the GameController component on it, though
    // both fields are called gameController.
    manager.gameController = &routeObject;
    board.gameController = &routes;

    // A quiet tune for the road; the menu's music and sound switches govern this scene too.
    AudioSource& music = scene.CreateObject("DriveMusic").AddComponent<AudioSource>();
    music.clip = std::string(AudioClipLibrary::kDriveMusic);
    music.music = true;
    music.volume = 0.22f;
    music.loop = true;
    music.playOnAwake = true;
    music.priority = 100;
    managerObject.AddComponent<AudioController>().BackGroundMusic = &music;
    managerObject.AddComponent<CameraListener>();

    BuildTheme(scene, world, winter ? zr_EName::Snow : zr_EName::Forest);
}

} // namespace citybus
