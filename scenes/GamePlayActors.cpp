#include "scenes/GamePlayActors.h"

#include "bus/BusStop.h"
#include "bus/Driver.h"
#include "bus/FadeCamera.h"
#include "bus/FrontTrigger.h"
#include "bus/PassengerController.h"
#include "bus/PlayerController.h"
#include "bus/StopBay.h"
#include "bus/TollPlaza.h"
#include "bus/WheelRotation.h"
#include "hud/MakeMapObject.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/animation/BarrierGraph.h"
#include "platform/animation/DoorGraph.h"
#include "platform/animation/DriverGraph.h"
#include "platform/animation/FadeGraph.h"
#include "platform/animation/WalkerGraph.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineMover.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/widgets/Image.h"
#include "play/GameManager.h"
#include "scenes/BusModel.h"
#include "scenes/Content.h"
#include "scenes/GamePlayCanvas.h"
#include "scenes/WorldBuilder.h"

#include <glm/geometric.hpp>

namespace citybus {

namespace {

constexpr float kStopLength = 16.0f;   ///< m of lane a stop's volume covers
constexpr float kGuideSpacing = 40.0f; ///< m between guide arrows along a route

GameObject& Hidden(GameObject& object) {
    object.SetActive(false);
    return object;
}

BoxCollider& Volume(GameObject& object, const glm::vec3& size, const glm::vec3& centre = glm::vec3(0.0f)) {
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = centre;
    return box;
}

/// A stop on the lane, facing the bus's heading, with its three children on the pavement.
GameObject& MakeStop(Scene& scene, const char* name, const glm::vec3& centre, float yaw, Transform* parent,
                     float kerbOffset) {
    GameObject& stop = scene.CreateObject(name, parent);
    stop.GetTransform().SetPosition(centre);
    stop.GetTransform().SetEulerAngles({0, yaw, 0});
    Volume(stop, {5.0f, 4.0f, kStopLength}, {0, 2.0f, 0});
    // Children 0..2: clone anchor and drop targets on the pavement; child 1 also marks the stop.
    for (int i = 0; i < 3; ++i) {
        GameObject& child =
            scene.CreateObject(i == 1 ? "Marker" : "Spot" + std::to_string(i), &stop.GetTransform());
        child.GetTransform().SetLocalPosition({kerbOffset, 0.0f, -3.0f + 3.0f * static_cast<float>(i)});
    }
    MakeBlock(scene, "Sign", centre + glm::vec3(0, 1.5f, 0), {0.3f, 3.0f, 0.3f}, "stop-sign", false,
              &stop.GetTransform().GetChild(1));
    // The stop's sign on the kerb at the bay's far end, its board facing the bus on the way in.
    const glm::vec3 kerb = stop.GetTransform().TransformPoint({kerbOffset - 0.8f, 0.0f, kStopLength * 0.5f});
    MakeBlock(scene, "SignPole", kerb + glm::vec3(0, 2.0f, 0), {0.2f, 4.0f, 0.2f}, "shelter", false,
              &stop.GetTransform());
    GameObject& board = MakeBlock(scene, "Board", kerb + glm::vec3(0, 4.2f, 0), {1.8f, 1.2f, 0.12f},
                                  "stop-board", false, &stop.GetTransform());
    board.GetTransform().SetEulerAngles({0, yaw, 0});
    MakeBlock(scene, "Shelter", stop.GetTransform().TransformPoint({kerbOffset + 1.5f, 1.3f, 0}),
              {1.2f, 2.6f, 5.0f}, "shelter", false, &stop.GetTransform());
    // The bay painted on the lane (over the road's top at 6 cm and the route mark), the size of the
    // volume the bus must stop in; lit while it is in.
    StopBay& bay = stop.AddComponent<StopBay>();
    auto paint = [&](const char* name, const char* material) {
        GameObject& mark = MakeBlock(scene, name, centre + glm::vec3(0, 0.075f, 0),
                                     {4.6f, 0.02f, kStopLength}, material, false, &stop.GetTransform());
        mark.GetTransform().SetEulerAngles({0, yaw, 0});
        return &mark;
    };
    bay.unlit = paint("Bay", "bay");
    bay.lit = paint("BayLit", "bay-lit");
    return stop;
}

} // namespace

StartPlaces BuildStartPlaces(Scene& scene, const WorldLayout& layout) {
    StartPlaces places;
    MaterialLibrary& library = MaterialLibrary::Of(scene.GetApp());
    library.Define("guide", "white", glm::vec4(1.0f, 0.75f, 0.1f, 1.0f));
    library.Define("path-mark", "white", glm::vec4(0.2f, 0.9f, 0.4f, 1.0f));
    library.Define("stop-sign", "white", glm::vec4(0.1f, 0.4f, 0.9f, 1.0f));
    library.Define("shelter", "white", glm::vec4(0.6f, 0.7f, 0.75f, 1.0f));
    library.Define("stop-board", "white", glm::vec4(0.95f, 0.8f, 0.1f, 1.0f));
    library.Define("bay", "white", glm::vec4(0.85f, 0.7f, 0.15f, 1.0f));
    library.Define("bay-lit", "white", glm::vec4(0.25f, 0.95f, 0.35f, 1.0f));

    GameObject& root = scene.CreateObject("Routes");
    const float kerb = layout.laneOffset + 5.0f;
    for (const StartAreaLayout& area : layout.startAreas) {
        const std::string city = std::to_string(area.city);
        GameObject& holder = scene.CreateObject("City" + city, &root.GetTransform());
        GameObject& start = Hidden(
            MakeStop(scene, "CityBusStartStop", area.startStop, area.busYaw, &holder.GetTransform(), kerb));
        places.startStops.push_back(&start);
        auto place = [&](const char* name, const glm::vec3& at, float yaw) {
            GameObject& spot = scene.CreateObject(name, &holder.GetTransform());
            spot.GetTransform().SetPosition(at);
            spot.GetTransform().SetEulerAngles({0, yaw, 0});
            return &spot.GetTransform();
        };
        places.busStarts.push_back(place("BusStart", area.busStart, area.busYaw));
        places.driverStarts.push_back(place("DriverStart", area.driverStart, area.busYaw));
        places.passengerSpawns.push_back(place("PassengerSpawn", area.passengerGroup, area.busYaw - 90.0f));

        std::vector<GameObject*> ends, guides, marks;
        std::vector<std::vector<Transform*>> points;
        for (std::size_t r = 0; r < area.routes.size(); ++r) {
            const RouteLayout& route = area.routes[r];
            const std::string name = "Route" + std::to_string(r + 1);
            GameObject& routeRoot = scene.CreateObject(name, &holder.GetTransform());
            ends.push_back(&Hidden(MakeStop(scene, "CityBusEndStop", route.endStop, route.endStopYaw,
                                            &routeRoot.GetTransform(), kerb)));
            // Guide arrows every few tens of metres and a path mark the minimap sees from above.
            GameObject& guide = Hidden(scene.CreateObject("Guide", &routeRoot.GetTransform()));
            GameObject& mark = Hidden(scene.CreateObject("PathMark", &routeRoot.GetTransform()));
            for (std::size_t i = 0; i + 1 < route.path.size(); ++i) {
                const glm::vec3 a = route.path[i];
                const glm::vec3 b = route.path[i + 1];
                const float length = glm::length(b - a);
                const glm::vec3 dir = (b - a) / std::max(length, 1e-3f);
                GameObject& strip =
                    MakeBlock(scene, "Leg" + std::to_string(i), (a + b) * 0.5f + glm::vec3(0, 0.05f, 0),
                              {1.2f, 0.04f, length}, "path-mark", false, &mark.GetTransform());
                strip.GetTransform().SetEulerAngles({0, YawOf(dir), 0});
                for (float s = kGuideSpacing * 0.5f; s < length; s += kGuideSpacing) {
                    GameObject& arrow = MakeBlock(scene, "Arrow", a + dir * s + glm::vec3(0, 0.06f, 0),
                                                  {0.8f, 0.05f, 3.0f}, "guide", false, &guide.GetTransform());
                    arrow.GetTransform().SetEulerAngles({0, YawOf(dir), 0});
                }
            }
            std::vector<Transform*> routePoints;
            for (std::size_t w = 0; w < route.waypoints.size(); ++w) {
                GameObject& point =
                    scene.CreateObject("Waypoint" + std::to_string(w), &routeRoot.GetTransform());
                point.GetTransform().SetPosition(route.waypoints[w]);
                routePoints.push_back(&point.GetTransform());
            }
            guides.push_back(&guide);
            marks.push_back(&mark);
            points.push_back(routePoints);
        }
        places.endStops.push_back(ends);
        places.guides.push_back(guides);
        places.pathMarks.push_back(marks);
        places.waypoints.push_back(points);
    }
    return places;
}

std::vector<GameObject*> BuildBuses(Scene& scene, const std::vector<BusContent>& buses,
                                    GamePlayCanvas& canvas, GameObject& gameManagerObject) {
    std::vector<GameObject*> made;
    MaterialLibrary& library = MaterialLibrary::Of(scene.GetApp());
    library.Define("seat", "white", glm::vec4(0.25f, 0.3f, 0.5f, 1.0f));
    library.Define("dashboard", "white", glm::vec4(0.12f, 0.12f, 0.14f, 1.0f));
    for (std::size_t i = 0; i < buses.size(); ++i) {
        const BusContent& content = buses[i];
        GameObject& bus = Hidden(scene.CreateObject("Bus"));
        bus.SetTag("Player");
        BusModelParts model = BuildBusModel(scene, bus.GetTransform(), content.color, static_cast<int>(i));

        Rigidbody& body = bus.AddComponent<Rigidbody>();
        body.mass = content.tuning.mass;
        bus.AddComponent<BlobShadow>().size = {kBusWidth + 0.8f, kBusLength + 1.0f};
        BoxCollider& shell = bus.AddComponent<BoxCollider>();
        shell.size = {kBusWidth, kBusHeight - 0.6f, kBusLength};
        shell.center = {0, kWheelRadius + 0.05f + kBusHeight * 0.5f - 0.3f, 0};
        VehicleController& vehicle = bus.AddComponent<VehicleController>();
        vehicle.tuning.mass = content.tuning.mass;
        vehicle.tuning.engineForce = content.tuning.engineForce;
        vehicle.tuning.topSpeedKmh = content.tuning.topSpeedKmh;
        vehicle.tuning.brakeForce = content.tuning.brakeForce;
        vehicle.tuning.steeringLockDegrees = content.tuning.steeringLockDeg;
        vehicle.tuning.wheelBase = content.tuning.wheelBase;
        body.centerOfMass = {0, vehicle.tuning.centerOfMassHeight, 0};
        Animator& doorAnimator = bus.AddComponent<Animator>();
        doorAnimator.SetGraph(std::make_unique<DoorGraph>());
        AudioSource& engine = bus.AddComponent<AudioSource>();
        engine.clip = "engine";
        engine.loop = true;
        engine.playOnAwake = true;
        bus.AddComponent<MakeMapObject>().iconImage = canvas.busIcon->GetComponent<Image>();

        PlayerController& player = bus.AddComponent<PlayerController>();
        // Boarding waypoints, from the pavement by the door into the aisle; each its own kinematic
        // volume so it rides along with the bus without joining the bus's own shape.
        const float side = kBusWidth * 0.5f;
        const float door = kBusLength * 0.5f - 1.5f;
        // At floor height, as the walker pulls a passenger's feet to them; over 0.5 s of walk apart.
        const float aisle = kWheelRadius + 0.05f;
        const glm::vec3 walk[6] = {{side + 2.2f, 0.0f, door},  {side + 0.3f, 0.0f, door},
                                   {0.0f, aisle, door - 0.6f}, {0.0f, aisle, door - 2.6f},
                                   {0.0f, aisle, door - 4.6f}, {0.0f, aisle, door - 6.6f}};
        GameObject& points = scene.CreateObject("WayPoints", &bus.GetTransform());
        for (int w = 0; w < 6; ++w) {
            GameObject& point = scene.CreateObject("WayPoint" + std::to_string(w), &points.GetTransform());
            point.SetTag("wayPoint");
            point.GetTransform().SetLocalPosition(walk[w]);
            Rigidbody& carrier = point.AddComponent<Rigidbody>();
            carrier.isKinematic = true;
            carrier.useGravity = false;
            Volume(point, {1.0f, 1.8f, 1.0f}, {0.0f, 0.9f, 0.0f});
            player.wayPointsList.emplace_back(&point.GetTransform());
        }
        GameObject& seats = scene.CreateObject("Seats", &bus.GetTransform());
        for (int s = 0; s < 6; ++s) {
            const float x = (s % 2 == 0 ? -1.0f : 1.0f) * 0.75f;
            const float z = door - 3.0f - 2.0f * static_cast<float>(s / 2);
            GameObject& seat =
                MakeBlock(scene, "Seat" + std::to_string(s), bus.GetTransform().TransformPoint({x, 1.0f, z}),
                          {0.8f, 0.5f, 0.8f}, "seat", false, &seats.GetTransform());
            // A rider's feet go below the cushion (in the seat's scaled space), so the head stays
            // under the roof.
            GameObject& spot = scene.CreateObject("Sit", &seat.GetTransform());
            spot.GetTransform().SetLocalPosition({0, -0.6f, 0});
            player.SeatPositsion.emplace_back(&spot);
        }

        // Where the walking driver ends the intro, by the door; child 0 is the driver at the wheel.
        GameObject& driverPoint = scene.CreateObject("DriverPoint", &bus.GetTransform());
        driverPoint.GetTransform().SetLocalPosition({side + 0.9f, 0.9f, door});
        Rigidbody& pointBody = driverPoint.AddComponent<Rigidbody>();
        pointBody.isKinematic = true;
        pointBody.useGravity = false;
        Volume(driverPoint, {1.4f, 1.8f, 1.4f});
        GameObject& seated = Hidden(scene.CreateObject("SeatedDriver", &driverPoint.GetTransform()));
        seated.GetTransform().SetLocalPosition({-side - 0.9f - 0.6f, 0.1f, 0.6f});
        MakeBlock(scene, "Body", seated.GetTransform().GetPosition() + glm::vec3(0, 0.4f, 0),
                  {0.5f, 0.8f, 0.4f}, "uniform", false, &seated.GetTransform());
        MakeBlock(scene, "Head", seated.GetTransform().GetPosition() + glm::vec3(0, 1.0f, 0),
                  {0.3f, 0.3f, 0.3f}, "skin", false, &seated.GetTransform());

        // The dashboard the driver's-seat view looks over, and the horn.
        MakeBlock(scene, "Dashboard",
                  bus.GetTransform().TransformPoint({0, kWheelRadius + 1.5f, kBusLength * 0.5f - 0.3f}),
                  {kBusWidth - 0.3f, 0.3f, 0.45f}, "dashboard", false, &bus.GetTransform());
        GameObject& horn = scene.CreateObject("Horn", &bus.GetTransform());
        horn.AddComponent<AudioSource>().clip = "horn";

        // The chase camera and the cut-scene view of this bus.
        GameObject& chase = Hidden(scene.CreateObject("VehicleCamera"));
        Camera& lens = chase.AddComponent<Camera>();
        lens.depth = 0.0f;
        // Close enough for the driver's seat, where the windscreen is half a metre away.
        lens.nearClipPlane = 0.1f;
        VehicleCamera& follow = chase.AddComponent<VehicleCamera>();
        follow.target = &bus;
        // High enough to see the road over the roof from about 15 m past the bus's nose.
        follow.distance = 15.0f;
        follow.height = 7.0f;
        follow.lookHeight = 2.5f;
        follow.driverEye = {-0.6f, kWheelRadius + 1.9f, kBusLength * 0.5f - 1.0f};
        for (std::size_t c = 0; c < bus.GetTransform().ChildCount(); ++c)
            if (GameObject& part = bus.GetTransform().GetChild(c).GetGameObject();
                part.GetName() == "Windscreen")
                follow.hiddenFromSeat.emplace_back(&part);
        // Shown from the start: the driver intro raises the cut-scene flag without `CutScene`, and
        // this view is the one that shows the driver walking to the door.
        GameObject& cut = scene.CreateObject("FadeCamera", &bus.GetTransform());
        // Ahead of the bus and above the kerb, clear of the trees: sees the driver come along the
        // side to the door, and the boarding passengers.
        cut.GetTransform().SetLocalPosition({side + 3.5f, 5.0f, door + 12.0f});
        cut.GetTransform().LookAt(bus.GetTransform().TransformPoint({side, 1.0f, door - 4.0f}));
        cut.AddComponent<Camera>().depth = 0.5f;

        player.doorOpenAnim = &doorAnimator;
        player.animFadeCam = canvas.fadeImage->GetComponent<Animator>();
        player.gamePlayCanvas = canvas.controls;
        player.vehicleCam = &chase;
        player.fadeCam = &cut;
        player.gamePlayCanvus = &gameManagerObject;
        player.EngineOffImage = canvas.engineOff;
        (void)model;
        made.push_back(&bus);
    }
    return made;
}

GameObject& BuildPassengerGroup(Scene& scene, std::vector<GameObject*>& passengers) {
    MaterialLibrary& library = MaterialLibrary::Of(scene.GetApp());
    const glm::vec4 coats[3] = {{0.8f, 0.25f, 0.25f, 1}, {0.25f, 0.6f, 0.3f, 1}, {0.3f, 0.35f, 0.8f, 1}};
    GameObject& group = scene.CreateObject("Pessengers");
    for (int i = 0; i < 3; ++i) {
        GameObject& home = scene.CreateObject("Home" + std::to_string(i), &group.GetTransform());
        home.GetTransform().SetLocalPosition({-2.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f});
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& person = scene.CreateObject("Pessenger" + std::to_string(i), &group.GetTransform());
        person.GetTransform().SetLocalPosition(
            group.GetTransform().GetChild(static_cast<std::size_t>(i)).GetLocalPosition());
        auto coat = library.Define("coat-" + std::to_string(i), "white", coats[i]);
        GameObject& torso =
            MakeBlock(scene, "Body", person.GetTransform().GetPosition() + glm::vec3(0, 1.1f, 0),
                      {0.5f, 0.9f, 0.3f}, "coat-" + std::to_string(i), false, &person.GetTransform());
        (void)torso;
        MakeBlock(scene, "Head", person.GetTransform().GetPosition() + glm::vec3(0, 1.75f, 0),
                  {0.3f, 0.3f, 0.3f}, "skin", false, &person.GetTransform());
        Rigidbody& body = person.AddComponent<Rigidbody>();
        body.mass = 70.0f;
        person.AddComponent<BlobShadow>().size = {0.9f, 0.8f};
        body.freezeRotation = glm::bvec3(true);
        // Walkers never leave the ground plane, even while their box is a trigger.
        body.freezePosition = glm::bvec3(false, true, false);
        BoxCollider& box = person.AddComponent<BoxCollider>();
        box.size = {0.5f, 1.8f, 0.4f};
        box.center = {0, 0.9f, 0};
        Animator& walk = person.AddComponent<Animator>();
        walk.SetGraph(std::make_unique<WalkerGraph>());
        person.AddComponent<PassengerController>().anim = &walk;
        passengers.push_back(&person);
    }
    library.Define("skin", "white", glm::vec4(0.95f, 0.8f, 0.65f, 1.0f));
    return group;
}

void WireStops(const StartPlaces& places, GameObject& group, const std::vector<GameObject*>& passengers,
               const std::vector<GameObject*>& buses) {
    for (GameObject* start : places.startStops) {
        BusStop& stop = start->AddComponent<BusStop>();
        stop.pessengerParent = &group;
        for (GameObject* person : passengers)
            stop.PessengerArr.emplace_back(person);
        for (GameObject* bus : buses)
            stop.buses.emplace_back(bus);
    }
    // End stops know no bus: only the start stop holds the riders on their seats.
    for (const auto& ends : places.endStops)
        for (GameObject* end : ends)
            end->AddComponent<BusStop>().pessengerParent = &group;
}

GameObject& BuildDriver(Scene& scene, GamePlayCanvas& canvas) {
    GameObject& fadeObject = scene.CreateObject("ScreenFade");
    fadeObject.AddComponent<FadeCamera>();
    Animator& fade = canvas.fadeImage->AddComponent<Animator>();
    // Each cut-scene holds "isTrue" 3 to 3.8 s: the screen stays clear, then dips to black just
    // before the swap (at most 1 s fully black) and comes straight back.
    auto dip = std::make_unique<FadeGraph>();
    dip->outDelay = 2.5f;
    dip->duration = 0.4f;
    fade.SetGraph(std::move(dip));

    GameObject& driver = scene.CreateObject("Driver");
    MakeBlock(scene, "Body", glm::vec3(0, 1.1f, 0), {0.5f, 0.9f, 0.3f}, "uniform", false,
              &driver.GetTransform());
    MakeBlock(scene, "Head", glm::vec3(0, 1.75f, 0), {0.3f, 0.3f, 0.3f}, "skin", false,
              &driver.GetTransform());
    MaterialLibrary::Of(scene.GetApp()).Define("uniform", "white", glm::vec4(0.15f, 0.2f, 0.35f, 1.0f));
    Rigidbody& body = driver.AddComponent<Rigidbody>();
    body.isKinematic = true;
    driver.AddComponent<BlobShadow>().size = {0.9f, 0.8f};
    body.useGravity = false;
    BoxCollider& box = driver.AddComponent<BoxCollider>();
    box.size = {0.5f, 1.8f, 0.4f};
    box.center = {0, 0.9f, 0};
    Animator& walk = driver.AddComponent<Animator>();
    walk.SetGraph(std::make_unique<DriverGraph>());
    Driver& intro = driver.AddComponent<Driver>();
    intro.driverAnim = &walk;
    intro.camFade = &fade;
    intro.buttonCanvus = canvas.controls;
    intro.FadeImg = canvas.fadeImage;
    return driver;
}

void BuildTollPlazas(Scene& scene, const WorldLayout& layout, GameManager& manager, Button& pay) {
    MaterialLibrary& library = MaterialLibrary::Of(scene.GetApp());
    library.Define("barrier", "white", glm::vec4(0.9f, 0.15f, 0.1f, 1.0f));
    library.Define("booth", "white", glm::vec4(0.85f, 0.85f, 0.8f, 1.0f));
    GameObject& root = scene.CreateObject("TollPlazas");
    int index = 0;
    for (const TollPlazaLayout& plaza : layout.tollPlazas) {
        GameObject& object = scene.CreateObject("TollPlaza" + std::to_string(index++), &root.GetTransform());
        object.GetTransform().SetPosition(plaza.position);
        object.GetTransform().SetEulerAngles({0, plaza.yaw, 0});
        // The volume holds the bus before the barrier; the solid lane box sits just past it.
        Volume(object, {5.0f, 4.0f, 14.0f}, {0, 2.0f, -8.0f});
        BoxCollider& lane = object.AddComponent<BoxCollider>();
        lane.size = {5.5f, 3.0f, 0.4f};
        lane.center = {0, 1.5f, 0.5f};
        MakeBlock(scene, "Booth", object.GetTransform().TransformPoint({-3.6f, 1.4f, 0.5f}),
                  {1.6f, 2.8f, 2.4f}, "booth", true, &object.GetTransform());
        GameObject& arm = scene.CreateObject("Arm", &object.GetTransform());
        arm.GetTransform().SetLocalPosition({-2.7f, 1.1f, 0.5f});
        GameObject& bar = MakeBlock(scene, "Bar", arm.GetTransform().TransformPoint({2.7f, 0, 0}),
                                    {5.4f, 0.2f, 0.2f}, "barrier", false, &arm.GetTransform());
        (void)bar;
        Animator& animator = object.AddComponent<Animator>();
        animator.SetGraph(std::make_unique<BarrierGraph>());
        TollPlaza& toll = object.AddComponent<TollPlaza>();
        toll.gameManager = &manager;
        toll.Paytoll = &pay;
    }
}

void BuildTraffic(Scene& scene, const WorldLayout& layout, GamePlayCanvas& canvas) {
    MaterialLibrary& library = MaterialLibrary::Of(scene.GetApp());
    const glm::vec4 paints[4] = {
        {0.85f, 0.85f, 0.9f, 1}, {0.2f, 0.25f, 0.3f, 1}, {0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.7f, 1}};
    for (int p = 0; p < 4; ++p)
        library.Define("car-" + std::to_string(p), "white", paints[p]);
    GameObject& root = scene.CreateObject("Traffic");
    int count = 0;
    for (const TrafficLayout& loop : layout.traffic) {
        float length = 0.0f;
        for (std::size_t i = 0; i < loop.loop.size(); ++i)
            length += glm::length(loop.loop[(i + 1) % loop.loop.size()] - loop.loop[i]);
        for (int v = 0; v < loop.vehicles; ++v) {
            GameObject& car = scene.CreateObject("TrafficCar", &root.GetTransform());
            car.SetTag("Traffic");
            const std::string paint = "car-" + std::to_string(count++ % 4);
            MakeBlock(scene, "Body", glm::vec3(0, 0.9f, 0), {1.8f, 1.0f, 4.3f}, paint, false,
                      &car.GetTransform());
            MakeBlock(scene, "Cabin", glm::vec3(0, 1.65f, -0.3f), {1.6f, 0.6f, 2.2f}, "bus-glass", false,
                      &car.GetTransform());
            BoxCollider& shell = car.AddComponent<BoxCollider>();
            shell.size = {1.8f, 1.5f, 4.3f};
            shell.center = {0, 0.95f, 0};
            Rigidbody& body = car.AddComponent<Rigidbody>();
            body.mass = 1300.0f;
            car.AddComponent<BlobShadow>().size = {2.4f, 5.0f};
            body.useGravity = false;
            body.freezeRotation = glm::bvec3(true);
            SplineMover& mover = car.AddComponent<SplineMover>();
            mover.points = loop.loop;
            mover.closed = true;
            mover.speed = loop.speed;
            mover.startDistance =
                length * static_cast<float>(v) / static_cast<float>(std::max(1, loop.vehicles));
            mover.lookAhead = 6.0f;
            car.AddComponent<FrontTrigger>();
            GameObject& sensor = scene.CreateObject("Sensor", &car.GetTransform());
            sensor.GetTransform().SetLocalPosition({0, 1.0f, 4.6f});
            Volume(sensor, {2.0f, 1.6f, 4.5f});
            const glm::vec3 wheels[4] = {
                {-0.8f, 0.35f, 1.4f}, {0.8f, 0.35f, 1.4f}, {-0.8f, 0.35f, -1.4f}, {0.8f, 0.35f, -1.4f}};
            for (const glm::vec3& at : wheels) {
                GameObject& wheel = scene.CreateObject("Wheel", &car.GetTransform());
                wheel.GetTransform().SetLocalPosition(at);
                wheel.AddComponent<WheelRotation>();
                GameObject& tyre = MakeBlock(scene, "Tyre", car.GetTransform().TransformPoint(at),
                                             {0.7f, 0.12f, 0.7f}, "tyre", false, &wheel.GetTransform());
                tyre.GetTransform().SetLocalEulerAngles({0, 0, 90});
                tyre.GetComponent<MeshRenderer>()->mesh = PrimitiveType::Cylinder;
            }
            car.AddComponent<MakeMapObject>().iconImage = canvas.mapIcon->GetComponent<Image>();
        }
    }
}

} // namespace citybus
