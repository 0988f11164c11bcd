/*
 * Builds a small bus route for tests: ground, screens, route controllers, a bus, a start and an
 * end stop, waiting passengers and a driver. Populate runs the other builders and wires the
 * results together through member pointers, so the order is fixed: the panels need the manager and
 * board, the bus needs the fade and driving canvas, and the start stop needs the bus. The route
 * data comes last because it points at the bus, the passenger group and both stops.
 */
#include "tests/bus/BusRouteScene.h"

#include "platform/animation/DoorGraph.h"
#include "platform/animation/DriverGraph.h"
#include "platform/animation/FadeGraph.h"
#include "platform/animation/WalkerGraph.h"
#include "platform/physics/Ground.h"
#include "platform/vehicle/VehicleCamera.h"

#include <iterator>
#include <memory>

namespace citybus::test {

// A null parent makes a root object, whose local position is then its world position.
GameObject& BusRouteScene::Object(Scene& s, const std::string& name, GameObject* parent,
                                  glm::vec3 localPosition) {
    GameObject& object = s.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    object.GetTransform().SetLocalPosition(localPosition);
    return object;
}

Text& BusRouteScene::Label(Scene& s, const std::string& name, GameObject& parent) {
    return Object(s, name, &parent).AddComponent<Text>();
}

BoxCollider& BusRouteScene::Volume(GameObject& object, glm::vec3 size, glm::vec3 center) {
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = center;
    return box;
}

// A trigger box on its own kinematic body without gravity, so the simulation does not make it fall
// or drift and it keeps its place under its parent. The centre is raised by half the height: a box
// 1.8 high spans 0 to 1.8 above the object's origin.
GameObject& BusRouteScene::Carried(Scene& s, const std::string& name, GameObject& parent, glm::vec3 at,
                                   glm::vec3 size) {
    GameObject& object = Object(s, name, &parent, at);
    Rigidbody& carrier = object.AddComponent<Rigidbody>();
    carrier.isKinematic = true;
    carrier.useGravity = false;
    Volume(object, size, {0.0f, size.y * 0.5f, 0.0f});
    return object;
}

Transform& BusRouteScene::Place(Scene& s, const std::string& name, glm::vec3 at) {
    return Object(s, name, nullptr, at).GetTransform();
}

void BusRouteScene::Populate(Scene& s, const RouteOptions& options) {
    GroundSettings ground;
    ground.extent = glm::vec2(300.0f);
    CreateGround(s, ground);

    // Screens: the driving canvas, the engine-off sign, the fade and the main canvas.
    driving = &Object(s, "Driving");
    engineOff = &Object(s, "EngineOff", driving);
    GameObject& fadeImage = Object(s, "FadeImage");
    // One Animator serves both the bus and the driver's intro, so it has to exist before BuildBus
    // and BuildDriver hand it on.
    fade = &fadeImage.AddComponent<Animator>();
    fade->SetGraph(std::make_unique<FadeGraph>());
    Object(s, "ScreenFade").AddComponent<FadeCamera>();
    GameObject& canvas = Object(s, "MainCanvas");

    // Route setup and the countdown; the bus, the stops and the driver follow.
    GameObject& routesObject = Object(s, "Routes");
    routes = &routesObject.AddComponent<GameController>();
    timer = &routesObject.AddComponent<Timer>();
    timer->mins = &Label(s, "Mins", canvas);
    timer->secs = &Label(s, "Secs", canvas);

    GameObject& managerObject = Object(s, "GameController");
    managerObject.SetTag("GameController");
    manager = &managerObject.AddComponent<GameManager>();
    board = &managerObject.AddComponent<LevelSelection>();
    // Writes into manager and board, so both components must have been added by now.
    BuildPanels(s, canvas);
    timer->gameManager = manager;
    manager->gameController = &routesObject;
    board->gameController = routes;

    // BuildBus sets busObject, which BuildStops registers with the start stop. BuildDriver stores
    // the driver in routes, which was created above.
    BuildBus(s, options, managerObject);
    BuildStops(s);
    BuildDriver(s, options, fadeImage);

    routes->bus.emplace_back(busObject);
    routes->busStartSpwan.emplace_back(&Place(s, "BusStart", {0, 0, 0}));
    // With the bus at its start at the origin, the driver's point by the front door is at z 4.5,
    // so the driver begins 3.5 short of it on the same x.
    routes->driverSpwan.emplace_back(&Place(s, "DriverStart", {2.5f, 0, 1.0f}));
    routes->pessengersSpwan.emplace_back(&Place(s, "PessengerStart", {8, 0, 30}));
    routes->pessengerPickPoints.emplace_back(&startStop->GetTransform());
    routes->_Pessengers = &group->GetTransform();
    City city;
    city.startingCityName = "Alpha";
    CityPaths path;
    path.endCityName = "Beta";
    path.gameTime = 300.0f;
    path.gameShowTime = 1800.0f;
    path.pathDistane = 5;
    path.cash = kFare;
    path.pathSprite = &Object(s, "PathSprite");
    path.pathSprite->SetActive(false);
    path.pessengerDropPoint = &endStop->GetTransform();
    // The path is copied into the city here, and the city into routes at the end. Fields set after
    // either push would not reach the controller.
    city.cityPath.push_back(path);
    GameObject& guide = Object(s, "Guide");
    guide.SetActive(false);
    city.pathPointsObject.emplace_back(&guide);
    routes->cities.push_back(city);
}

void BusRouteScene::BuildPanels(Scene& s, GameObject& canvas) {
    manager->MainCanvus = &canvas;
    GameObject& ui = Object(s, "UI");
    // Makes a panel under the UI object and switches it off, so that no panel is showing when the
    // scene starts.
    const auto panel = [&](const char* name) {
        GameObject& object = Object(s, name, &ui);
        object.SetActive(false);
        return &object;
    };
    manager->PausePanel = panel("Pause");
    GameObject& complete = *panel("Complete");
    GameObject& failed = *panel("Failed");
    manager->levelCompletePanel = &complete;
    manager->levelFailedPanel = &failed;
    manager->loadingPanel = panel("Loading");
    GameObject& routeBoard = *panel("RouteBoard");
    manager->routeSelectionPanael = &routeBoard;
    manager->TollPlazaPanel = panel("Toll");
    manager->currentCity = &Label(s, "CurrentCity", complete);
    manager->endCity = &Label(s, "EndCity", complete);
    manager->distanceTarvelled = &Label(s, "Distance", complete);
    manager->cash = &Label(s, "Cash", complete);
    manager->pessengerComfort = &Label(s, "Comfort", complete);
    manager->timeBouns = &Label(s, "TimeBonus", complete);
    manager->totalRevenue = &Label(s, "Total", complete);
    manager->failedCurrentCity = &Label(s, "FailedCurrentCity", failed);
    manager->failedEndCity = &Label(s, "FailedEndCity", failed);
    GameObject& row = Object(s, "Row1", &routeBoard);
    boardRow = &Label(s, "From", row);
    // The order is from, to, distance, time. The first label is also kept in boardRow so that a
    // test can reach it directly.
    board->routes.push_back({boardRow, &Label(s, "To", row), &Label(s, "Km", row), &Label(s, "Time", row)});
}

void BusRouteScene::BuildBus(Scene& s, const RouteOptions& options, GameObject& managerObject) {
    busObject = &Object(s, "Bus");
    busObject->SetTag("Player");
    busObject->SetActive(false); // route setup switches the chosen bus on
    busBody = &busObject->AddComponent<Rigidbody>();
    // Gravity goes with the vehicle: without a VehicleController the body is left weightless and
    // does not drop.
    busBody->useGravity = options.vehicle;
    busBody->mass = 11000.0f;
    BoxCollider& shell = busObject->AddComponent<BoxCollider>();
    // Centre 1.75 and height 2.9 put the shell between 0.3 and 3.2 above the bus origin, which
    // leaves it clear of the ground.
    shell.center = {0.0f, 1.75f, 0.0f};
    shell.size = {2.55f, 2.9f, 12.0f};
    if (options.vehicle) vehicle = &busObject->AddComponent<VehicleController>();
    Object(s, "Door", busObject, {1.3f, 1.0f, 4.5f});
    door = &busObject->AddComponent<Animator>();
    door->SetGraph(std::make_unique<DoorGraph>());
    bus = &busObject->AddComponent<PlayerController>();
    // The component is added either way, so the bus can be wired the same for tests that leave the
    // controller disabled.
    bus->SetEnabled(options.controllerEnabled);

    // From the pavement by the front door into the aisle; passengers face and walk each in turn.
    const glm::vec3 walk[] = {{3.4f, 0, 4.5f}, {1.7f, 0, 4.5f}, {0, 0, 3.2f}, {0, 0, 0.7f}, {0, 0, -1.8f}};
    GameObject& points = Object(s, "WayPoints", busObject);
    // The list keeps the order of the array, from the pavement inwards; reordering it would change
    // the path passengers walk.
    for (std::size_t w = 0; w < std::size(walk); ++w) {
        GameObject& point = Carried(s, "WayPoint" + std::to_string(w), points, walk[w], {1.0f, 1.8f, 1.0f});
        point.SetTag("wayPoint");
        bus->wayPointsList.emplace_back(&point.GetTransform());
    }
    GameObject& seatRows = Object(s, "Seats", busObject);
    for (int i = 0; i < 6; ++i) {
        const float x = i % 2 == 0 ? -0.7f : 0.7f;
        // Seats go in pairs across the aisle, with the integer division i / 2 giving the row.
        // Seats 0 and 1 are at z -3.0 and seats 4 and 5 at z -6.0, with even numbers at x -0.7.
        seats.push_back(&Object(s, "Seat" + std::to_string(i), &seatRows, {x, 0.3f, -3.0f - 1.5f * (i / 2)}));
        bus->SeatPositsion.emplace_back(seats.back());
    }
    GameObject& driverPoint = Carried(s, "DriverPoint", *busObject, {2.5f, 0, 4.5f}, {1.4f, 1.8f, 1.4f});
    // The offset is relative to the driver point beside the bus: 2.5 - 3.2 and 4.5 + 0.5 put the
    // seated figure at (-0.7, 0.3, 5.0) in bus space, inside the shell.
    seatedDriver = &Object(s, "SeatedDriver", &driverPoint, {-3.2f, 0.3f, 0.5f});
    // Hidden at first, as the walking driver is a separate object.
    seatedDriver->SetActive(false);

    chase = &Object(s, "VehicleCamera");
    chase->AddComponent<VehicleCamera>().target = busObject;
    cutView = &Object(s, "CutSceneView");
    cutView->SetActive(false);
    bus->doorOpenAnim = door;
    bus->animFadeCam = fade;
    bus->gamePlayCanvas = driving;
    bus->vehicleCam = chase;
    bus->fadeCam = cutView;
    bus->gamePlayCanvus = &managerObject;
    bus->EngineOffImage = engineOff;
}

void BusRouteScene::BuildStops(Scene& s) {
    // The waiting group: homes 0..2, then the passengers standing on them.
    group = &Object(s, "Pessengers");
    // The homes must be the first children of the group, since the next loop finds home i as child
    // i. They lie at z -2, 0 and 2.
    for (int i = 0; i < 3; ++i)
        Object(s, "Home" + std::to_string(i), group, {0, 0, -2.0f + 2.0f * static_cast<float>(i)});
    for (int i = 0; i < 3; ++i) {
        GameObject& person =
            Object(s, "Pessenger" + std::to_string(i), group,
                   group->GetTransform().GetChild(static_cast<std::size_t>(i)).GetLocalPosition());
        Rigidbody& body = person.AddComponent<Rigidbody>();
        body.mass = 70.0f;
        // Upright at pavement height whatever pushes them; walking and the stop place them.
        body.freezePosition = glm::bvec3(false, true, false);
        // With all rotation and the height frozen, pushes can only slide a passenger along the
        // ground.
        body.freezeRotation = glm::bvec3(true);
        BoxCollider& box = person.AddComponent<BoxCollider>();
        box.size = {0.5f, 1.8f, 0.4f};
        box.center = {0.0f, 0.9f, 0.0f};
        Animator& walk = person.AddComponent<Animator>();
        walk.SetGraph(std::make_unique<WalkerGraph>());
        person.AddComponent<PassengerController>().anim = &walk;
        // Kept in creation order, which is also the order the start stop receives them in.
        passengers[static_cast<std::size_t>(i)] = &person;
    }

    // The stop's origin is 1.5 above the ground, so its children use y -1.5 to stand at 0;
    // PickMarker ends up at (7, 0, 38).
    GameObject& start = Object(s, "CityBusStartStop", nullptr, {0, 1.5f, 30});
    start.SetActive(false); // route setup switches the city's start stop on
    Volume(start, {8, 3, 24});
    Object(s, "Side", &start, {5, -1.5f, -4});
    Object(s, "PickMarker", &start, {7, -1.5f, 8});
    Object(s, "Drop2", &start, {8, -1.5f, 10});
    startStop = &start.AddComponent<BusStop>();
    startStop->pessengerParent = group;
    for (GameObject* person : passengers)
        startStop->PessengerArr.emplace_back(person);
    startStop->buses.emplace_back(busObject);

    // 80 further along z than the start stop. Only its group is set here: the passenger and bus
    // lists are filled for the start stop alone.
    GameObject& end = Object(s, "CityBusEndStop", nullptr, {0, 1.5f, 110});
    end.SetActive(false); // armed with the route
    Volume(end, {8, 3, 24});
    // One drop point for each of the three passengers, at world z 106, 110 and 114.
    for (int i = 0; i < 3; ++i)
        Object(s, "Drop" + std::to_string(i), &end, {7, -1.5f, -4.0f + 4.0f * static_cast<float>(i)});
    endStop = &end.AddComponent<BusStop>();
    endStop->pessengerParent = group;
}

void BusRouteScene::BuildDriver(Scene& s, const RouteOptions& options, GameObject& fadeImage) {
    driverObject = &Object(s, "Driver");
    // The route controller gets a driver object even when the option is off; that object is then
    // bare, with no body, Animator or Driver component, and intro is not set here.
    routes->driver = driverObject;
    if (!options.driver) return;
    Rigidbody& body = driverObject->AddComponent<Rigidbody>();
    // Kinematic and without gravity, so that physics does not move the driver.
    body.isKinematic = true;
    body.useGravity = false;
    BoxCollider& box = driverObject->AddComponent<BoxCollider>();
    box.size = {0.5f, 1.8f, 0.4f};
    box.center = {0.0f, 0.9f, 0.0f};
    Animator& walk = driverObject->AddComponent<Animator>();
    walk.SetGraph(std::make_unique<DriverGraph>());
    intro = &driverObject->AddComponent<Driver>();
    intro->driverAnim = &walk;
    // The same Animator the bus fades with, so both act on one fade state.
    intro->camFade = fade;
    intro->buttonCanvus = driving;
    intro->FadeImg = &fadeImage;
}

} // namespace citybus::test
