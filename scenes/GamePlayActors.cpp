#include "scenes/GamePlayActors.h"

#include "bus/BusSounds.h"
#include "bus/BusStop.h"
#include "bus/Driver.h"
#include "bus/EngineSound.h"
#include "bus/FadeCamera.h"
#include "bus/FrontTrigger.h"
#include "bus/PassengerController.h"
#include "bus/PlayerController.h"
#include "bus/StopBay.h"
#include "bus/TollPlaza.h"
#include "bus/TrafficSound.h"
#include "bus/WheelRotation.h"
#include "hud/DestinationDisplay.h"
#include "hud/MakeMapObject.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/animation/BarrierGraph.h"
#include "platform/animation/DoorGraph.h"
#include "platform/animation/DriverGraph.h"
#include "platform/animation/FadeGraph.h"
#include "platform/animation/WalkerGraph.h"
#include "platform/audio/AudioClipLibrary.h"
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
#include "platform/vehicle/VehicleWheelModels.h"
#include "platform/widgets/Image.h"
#include "play/GameManager.h"
#include "scenes/BusModel.h"
#include "scenes/Content.h"
#include "scenes/GamePlayCanvas.h"
#include "scenes/WorldBuilder.h"
#include "scenes/models/ModelKit.h"
#include "scenes/models/ModelObjects.h"
#include "scenes/models/ModelShelf.h"
#include "scenes/models/RoadModel.h"
#include "scenes/models/RouteMarkModel.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace citybus {

namespace {

constexpr float kStopLength = 16.0f;   ///< m of lane a stop's volume covers
constexpr float kGuideSpacing = 40.0f; ///< m between guide arrows along a route

LimbSet FigureLimbs() {
    LimbSet limbs;
    limbs.legLeft = "LegL";
    limbs.legRight = "LegR";
    limbs.armLeft = "ArmL";
    limbs.armRight = "ArmR";
    return limbs;
}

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
                     float kerbOffset, bool snow) {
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
    // The winter set has snow on the shelter's roof, like the buildings around it.
    const StreetFurniture& furniture = ModelShelf::Of(scene.GetApp()).Furniture(snow);
    ModelObject(scene, "Sign", stop.GetTransform().GetChild(1), {-0.9f, 0.0f, 4.0f}, furniture.stopSign);
    // The stop's sign on the kerb at the bay's far end, its board facing the bus on the way in.
    const glm::vec3 kerb = stop.GetTransform().TransformPoint({kerbOffset - 0.8f, 0.0f, kStopLength * 0.5f});
    MakeBlock(scene, "SignPole", kerb + glm::vec3(0, 2.0f, 0), {0.2f, 4.0f, 0.2f}, "shelter", false,
              &stop.GetTransform());
    GameObject& board = MakeBlock(scene, "Board", kerb + glm::vec3(0, 4.2f, 0), {1.8f, 1.2f, 0.12f},
                                  "stop-board", false, &stop.GetTransform());
    board.GetTransform().SetEulerAngles({0, yaw, 0});
    ModelObject(scene, "Shelter", stop.GetTransform(), {kerbOffset + 1.5f, 0.0f, 0.0f}, furniture.shelter);
    // The bay painted on the lane, the size of the volume the bus must stop in; lit while it is in.
    StopBay& bay = stop.AddComponent<StopBay>();
    bay.unlit = &ModelObject(scene, "Bay", stop.GetTransform(), {0, 0, 0},
                             DeferModel("bus-bay", [] { return BusBayModel(kStopLength, false); }));
    bay.lit = &ModelObject(scene, "BayLit", stop.GetTransform(), {0, 0, 0},
                           DeferModel("bus-bay-lit", [] { return BusBayModel(kStopLength, true); }));
    return stop;
}

/// The boxes as one object under `parent`, drawn in the library's `material`.
void RouteMarks(Scene& scene, const char* name, GameObject& parent, const std::string& model,
                RouteBoxes boxes, const std::string& material) {
    const glm::vec3 origin = MiddleOf(boxes());
    GameObject& marks = ModelObject(scene, name, parent.GetTransform(), glm::vec3(0.0f),
                                    RouteBoxModel(model, std::move(boxes), origin),
                                    MaterialLibrary::Of(scene.GetApp()).Get(material));
    marks.GetTransform().SetPosition(origin);
}

} // namespace

StartPlaces BuildStartPlaces(Scene& scene, const WorldLayout& layout, bool snow) {
    StartPlaces places;
    MaterialLibrary& library = MaterialLibrary::Of(scene.GetApp());
    library.Define("guide", "white", glm::vec4(1.0f, 0.75f, 0.1f, 1.0f));
    // A muted green: reads on the asphalt from the chase camera and on the minimap, without
    // outshining the bay it leads to.
    library.Define("path-mark", "white", glm::vec4(0.38f, 0.6f, 0.42f, 1.0f));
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
        GameObject& start = Hidden(MakeStop(scene, "CityBusStartStop", area.startStop, area.busYaw,
                                            &holder.GetTransform(), kerb, snow));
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
                                            &routeRoot.GetTransform(), kerb, snow)));
            // Guide arrows every few tens of metres and a path mark the minimap sees from above, each
            // route's as one model: only one route's is ever shown.
            GameObject& guide = Hidden(scene.CreateObject("Guide", &routeRoot.GetTransform()));
            GameObject& mark = Hidden(scene.CreateObject("PathMark", &routeRoot.GetTransform()));
            const std::string tag = city + "-" + std::to_string(r + 1);
            RouteMarks(
                scene, "Arrows", guide, "route-arrows-" + tag,
                [path = route.path] { return GuideArrows(path, kGuideSpacing); }, "guide");
            RouteMarks(
                scene, "Legs", mark, "route-legs-" + tag, [path = route.path] { return PathStrips(path); },
                "path-mark");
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

namespace {

struct SoundSettings {
    float volume = 1.0f;
    bool loop = false;
    int priority = 50;
    float minDistance = 10.0f; ///< m: the chase camera hears its own bus at full level
};

AudioSource& AddSound(Scene& scene, GameObject& parent, const std::string& name, std::string_view clip,
                      const SoundSettings& settings) {
    AudioSource& sound = scene.CreateObject(name, &parent.GetTransform()).AddComponent<AudioSource>();
    sound.clip = std::string(clip);
    sound.volume = settings.volume;
    sound.loop = settings.loop;
    sound.priority = settings.priority;
    sound.spatial = true;
    sound.minDistance = settings.minDistance;
    sound.maxDistance = 160.0f;
    return sound;
}

void WireBusSounds(Scene& scene, GameObject& bus, VehicleController& vehicle, AudioSource& engine,
                   Animator& doorAnimator) {
    engine.spatial = true;
    engine.minDistance = 10.0f;
    engine.maxDistance = 200.0f;
    engine.priority = 90;
    EngineSound& revs = bus.AddComponent<EngineSound>();
    revs.vehicle = &vehicle;
    revs.engine = &engine;
    GameObject& sounds = scene.CreateObject("Sounds", &bus.GetTransform());
    revs.starter = &AddSound(scene, sounds, "Starter", AudioClipLibrary::kStarter, {0.8f, false, 85});
    revs.stopper = &AddSound(scene, sounds, "EngineStop", AudioClipLibrary::kEngineStop, {0.8f, false, 85});
    BusSounds& own = bus.AddComponent<BusSounds>();
    own.vehicle = &vehicle;
    own.doorAnimator = &doorAnimator;
    own.airBrake = &AddSound(scene, sounds, "AirBrake", AudioClipLibrary::kAirBrake, {0.55f, false, 70});
    own.doorOpen = &AddSound(scene, sounds, "DoorOpen", AudioClipLibrary::kDoor, {0.8f, false, 60});
    own.doorClose = &AddSound(scene, sounds, "DoorClose", AudioClipLibrary::kDoorClose, {0.8f, false, 60});
    own.reverseBeeper =
        &AddSound(scene, sounds, "ReverseBeeper", AudioClipLibrary::kReverseBeeper, {0.35f, true, 60});
    own.tyreSqueal = &AddSound(scene, sounds, "TyreSqueal", AudioClipLibrary::kTyreSqueal, {0.0f, true, 50});
    own.thud = &AddSound(scene, sounds, "Thud", AudioClipLibrary::kThud, {1.0f, false, 80});
    own.horn = &AddSound(scene, sounds, "Horn", AudioClipLibrary::kHorn, {0.8f, true, 85});
}

} // namespace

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
        BusModelParts model = BuildBusModel(scene, bus.GetTransform(), content.color, static_cast<int>(i),
                                            content.tuning.wheelBase, content.name);
        const BusModels& look = *model.models;
        DestinationDisplay& display = model.destination->AddComponent<DestinationDisplay>();
        display.idleText = content.name;
        const glm::vec2 lettering = look.displaySize;
        display.lettering = [&scene, lettering](const std::string& text) {
            return ModelShelf::Of(scene.GetApp()).Lettering(text, lettering);
        };

        Rigidbody& body = bus.AddComponent<Rigidbody>();
        body.mass = content.tuning.mass;
        BoxCollider& shell = bus.AddComponent<BoxCollider>();
        // The shell fits the model from its underside to the roof, bumper to bumper.
        const float underside = look.design.skirt + 0.2f;
        shell.size = {look.design.width, look.design.height - underside, look.frontEnd - look.rearEnd};
        bus.AddComponent<BlobShadow>().size = {look.design.width + 0.8f, shell.size.z + 1.0f};
        shell.center = {0, (underside + look.design.height) * 0.5f, (look.frontEnd + look.rearEnd) * 0.5f};
        VehicleController& vehicle = bus.AddComponent<VehicleController>();
        // Drawn wheels in the order the model makes them: front, rear, then a tag axle rolling as the rear.
        VehicleWheelModels& turning = bus.AddComponent<VehicleWheelModels>();
        for (std::size_t w = 0; w < model.wheels.size(); ++w)
            turning.wheels.push_back({&model.wheels[w]->GetTransform(), w < 4 ? w : w - 2});
        vehicle.tuning.mass = content.tuning.mass;
        vehicle.tuning.engineForce = content.tuning.engineForce;
        vehicle.tuning.topSpeedKmh = content.tuning.topSpeedKmh;
        vehicle.tuning.brakeForce = content.tuning.brakeForce;
        vehicle.tuning.steeringLockDegrees = content.tuning.steeringLockDeg;
        vehicle.tuning.wheelBase = content.tuning.wheelBase;
        body.centerOfMass = {0, vehicle.tuning.centerOfMassHeight, 0};
        Animator& doorAnimator = bus.AddComponent<Animator>();
        auto doors = std::make_unique<DoorGraph>();
        doors->openAngle = 0.0f; // plug doors: out and along the side
        doors->slide = DoorSlide(look);
        doorAnimator.SetGraph(std::move(doors));
        AudioSource& engine = bus.AddComponent<AudioSource>();
        engine.clip = "engine";
        engine.loop = true;
        engine.playOnAwake = true;
        WireBusSounds(scene, bus, vehicle, engine, doorAnimator);
        bus.AddComponent<MakeMapObject>().iconImage = canvas.busIcon->GetComponent<Image>();

        PlayerController& player = bus.AddComponent<PlayerController>();
        // Boarding waypoints, from the pavement by the door into the aisle; each its own kinematic
        // volume so it rides along with the bus without joining the bus's own shape.
        const float side = look.design.width * 0.5f;
        const float door = look.frontDoorCentre.z;
        // At floor height, as the walker pulls a passenger's feet to them; over 0.5 s of walk apart,
        // and all inside even the shortest bus.
        const float aisle = look.floor;
        const float step = std::clamp((door - 0.6f - (look.rearEnd + 1.0f)) / 3.0f, 0.8f, 2.0f);
        const glm::vec3 walk[6] = {{side + 2.2f, 0.0f, door},
                                   {side + 0.3f, 0.0f, door},
                                   {0.0f, aisle, door - 0.6f},
                                   {0.0f, aisle, door - 0.6f - step},
                                   {0.0f, aisle, door - 0.6f - 2 * step},
                                   {0.0f, aisle, door - 0.6f - 3 * step}};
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
        // Seats are drawn by the cabin; these mark where the riders sit, hips on the cushion.
        GameObject& seats = scene.CreateObject("Seats", &bus.GetTransform());
        const float hip = ModelShelf::Of(scene.GetApp()).Passenger(0).hipLeft.y;
        for (std::size_t s = 0; s < 6 && s < look.passengerSeats.size(); ++s) {
            GameObject& seat = scene.CreateObject("Seat" + std::to_string(s), &seats.GetTransform());
            seat.GetTransform().SetLocalPosition(look.passengerSeats[s]);
            GameObject& spot = scene.CreateObject("Sit", &seat.GetTransform());
            spot.GetTransform().SetLocalPosition({0, -hip + 0.02f, 0.04f});
            player.SeatPositsion.emplace_back(&spot);
        }

        // Where the walking driver ends the intro, by the door; child 0 is the driver at the wheel.
        const glm::vec3 pointAt(side + 0.9f, 0.9f, door);
        GameObject& driverPoint = scene.CreateObject("DriverPoint", &bus.GetTransform());
        driverPoint.GetTransform().SetLocalPosition(pointAt);
        Rigidbody& pointBody = driverPoint.AddComponent<Rigidbody>();
        pointBody.isKinematic = true;
        pointBody.useGravity = false;
        Volume(driverPoint, {1.4f, 1.8f, 1.4f});
        GameObject& seated = Hidden(scene.CreateObject("SeatedDriver", &driverPoint.GetTransform()));
        const PersonModels& driver = ModelShelf::Of(scene.GetApp()).Driver();
        seated.GetTransform().SetLocalPosition(look.driverSeat - pointAt +
                                               glm::vec3(0, -driver.hipLeft.y + 0.02f, 0.04f));
        AddFigure(scene, seated.GetTransform(), driver);
        // Seated at the wheel: thighs forwards, hands up on the rim.
        for (std::size_t c = 1; c < seated.GetTransform().ChildCount(); ++c)
            seated.GetTransform().GetChild(c).SetLocalEulerAngles({c <= 2 ? -55.0f : -62.0f, 0, 0});
        GameObject& eye = scene.CreateObject("CockpitEye", &bus.GetTransform());
        eye.GetTransform().SetLocalPosition(look.driverEye);

        // The cabin model holds the dashboard the driver's-seat view looks over; the horn is among the
        // bus's sounds.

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
        follow.driverEye = look.driverEye;
        // From the seat the shell's glass and the door leaves would face the eye from inside; the
        // cabin's walls, pillars and dashboard frame the view instead.
        follow.hiddenFromSeat.emplace_back(model.body);
        follow.hiddenFromSeat.emplace_back(model.door);
        // Shown from the start: the driver intro raises the cut-scene flag without `CutScene`, and
        // this view is the one that shows the driver walking to the door.
        GameObject& cut = scene.CreateObject("FadeCamera", &bus.GetTransform());
        // Ahead of the bus, over its own lane just off the door side: the street lamps and trees
        // stand on the pavement, so none comes between this view and the door. Sees the driver
        // come along the side to the door, and the boarding passengers.
        cut.GetTransform().SetLocalPosition({side + 0.3f, 5.5f, door + 12.0f});
        cut.GetTransform().LookAt(bus.GetTransform().TransformPoint({side, 1.0f, door - 4.0f}));
        cut.AddComponent<Camera>().depth = 0.5f;

        player.doorOpenAnim = &doorAnimator;
        player.animFadeCam = canvas.fadeImage->GetComponent<Animator>();
        player.gamePlayCanvas = canvas.controls;
        player.vehicleCam = &chase;
        player.fadeCam = &cut;
        player.gamePlayCanvus = &gameManagerObject;
        player.EngineOffImage = canvas.engineOff;
        made.push_back(&bus);
    }
    return made;
}

GameObject& BuildPassengerGroup(Scene& scene, std::vector<GameObject*>& passengers) {
    GameObject& group = scene.CreateObject("Pessengers");
    for (int i = 0; i < 3; ++i) {
        GameObject& home = scene.CreateObject("Home" + std::to_string(i), &group.GetTransform());
        home.GetTransform().SetLocalPosition({-2.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f});
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& person = scene.CreateObject("Pessenger" + std::to_string(i), &group.GetTransform());
        person.GetTransform().SetLocalPosition(
            group.GetTransform().GetChild(static_cast<std::size_t>(i)).GetLocalPosition());
        AddFigure(scene, person.GetTransform(), ModelShelf::Of(scene.GetApp()).Passenger(i));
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
        auto graph = std::make_unique<WalkerGraph>();
        graph->limbs = FigureLimbs();
        walk.SetGraph(std::move(graph));
        person.AddComponent<PassengerController>().anim = &walk;
        passengers.push_back(&person);
    }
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
    AddFigure(scene, driver.GetTransform(), ModelShelf::Of(scene.GetApp()).Driver());
    Rigidbody& body = driver.AddComponent<Rigidbody>();
    body.isKinematic = true;
    driver.AddComponent<BlobShadow>().size = {0.9f, 0.8f};
    body.useGravity = false;
    BoxCollider& box = driver.AddComponent<BoxCollider>();
    box.size = {0.5f, 1.8f, 0.4f};
    box.center = {0, 0.9f, 0};
    Animator& walk = driver.AddComponent<Animator>();
    auto graph = std::make_unique<DriverGraph>();
    graph->limbs = FigureLimbs();
    graph->limbs.armRight.clear(); // the door gesture's
    graph->armPath = "ArmR";
    graph->gestureAngle = -100.0f;
    walk.SetGraph(std::move(graph));
    Driver& intro = driver.AddComponent<Driver>();
    intro.driverAnim = &walk;
    intro.camFade = &fade;
    intro.buttonCanvus = canvas.controls;
    intro.FadeImg = canvas.fadeImage;
    return driver;
}

void BuildTollPlazas(Scene& scene, const WorldLayout& layout, GameManager& manager, Button& pay, bool snow) {
    const StreetFurniture& furniture = ModelShelf::Of(scene.GetApp()).Furniture(snow);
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
        GameObject& booth =
            ModelObject(scene, "Booth", object.GetTransform(), {-3.6f, 0.0f, 0.5f}, furniture.tollBooth);
        BoxCollider& boothShell = booth.AddComponent<BoxCollider>();
        boothShell.size = {1.6f, 2.8f, 2.4f};
        boothShell.center = {0, 1.4f, 0};
        GameObject& canopy =
            ModelObject(scene, "Canopy", object.GetTransform(), {0.0f, 0.0f, 0.5f}, furniture.tollCanopy);
        // The roof stops the chase camera's view probe, which otherwise rose through it into a white
        // frame; it sits above the tallest bus.
        BoxCollider& roof = canopy.AddComponent<BoxCollider>();
        roof.size = {9.2f, 0.6f, 6.0f};
        roof.center = {-0.6f, 5.5f, 0.0f};
        GameObject& arm = scene.CreateObject("Arm", &object.GetTransform());
        arm.GetTransform().SetLocalPosition({-2.7f, 1.1f, 0.5f});
        ModelObject(scene, "Bar", arm.GetTransform(), glm::vec3(0.0f), furniture.barrierArm);
        Animator& animator = object.AddComponent<Animator>();
        animator.SetGraph(std::make_unique<BarrierGraph>());
        TollPlaza& toll = object.AddComponent<TollPlaza>();
        toll.gameManager = &manager;
        toll.Paytoll = &pay;
        toll.barrierSound =
            &AddSound(scene, arm, "BarrierSound", AudioClipLibrary::kTollBarrier, {0.7f, false, 55, 6.0f});
        toll.chimeSound =
            &AddSound(scene, object, "Chime", AudioClipLibrary::kChime, {0.6f, false, 75, 12.0f});
    }
}

void BuildTraffic(Scene& scene, const WorldLayout& layout, GamePlayCanvas& canvas) {
    MaterialLibrary& library = MaterialLibrary::Of(scene.GetApp());
    // The shells are white: the material's colour is the paint, so every colour shares one batch.
    const glm::vec4 paints[6] = {{0.86f, 0.86f, 0.9f, 1},  {0.22f, 0.26f, 0.32f, 1}, {0.8f, 0.12f, 0.1f, 1},
                                 {0.14f, 0.34f, 0.72f, 1}, {0.92f, 0.74f, 0.2f, 1},  {0.3f, 0.56f, 0.4f, 1}};
    for (int p = 0; p < 6; ++p)
        library.Define("car-" + std::to_string(p), "", paints[p]);
    const CarKind kinds[3] = {CarKind::Hatchback, CarKind::Saloon, CarKind::Van};
    // Each car a root of its own: every pose the mover sets and the physics reads is then its own,
    // with no parent to work through.
    int count = 0;
    for (const TrafficLayout& loop : layout.traffic) {
        float length = 0.0f;
        for (std::size_t i = 0; i < loop.loop.size(); ++i)
            length += glm::length(loop.loop[(i + 1) % loop.loop.size()] - loop.loop[i]);
        for (int v = 0; v < loop.vehicles; ++v) {
            GameObject& car = scene.CreateObject("TrafficCar");
            car.SetTag("Traffic");
            const CarModels& look = ModelShelf::Of(scene.GetApp()).Car(kinds[count % 3]);
            ModelObject(scene, "Body", car.GetTransform(), glm::vec3(0.0f), look.shell,
                        library.Get("car-" + std::to_string((count * 5 + count / 3) % 6)));
            ModelObject(scene, "Cabin", car.GetTransform(), glm::vec3(0.0f), look.details);
            ++count;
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
            // It stops the car for the bus and other cars only: scenery it passes is no concern.
            Volume(sensor, {2.0f, 1.6f, 4.5f}).meetsScenery = false;
            for (const glm::vec3& at : look.wheels) {
                GameObject& wheel = scene.CreateObject("Wheel", &car.GetTransform());
                wheel.GetTransform().SetLocalPosition(at);
                wheel.AddComponent<WheelRotation>();
                ModelObject(scene, "Tyre", wheel.GetTransform(), glm::vec3(0.0f), look.wheel);
            }
            car.AddComponent<MakeMapObject>().iconImage = canvas.mapIcon->GetComponent<Image>();
            AudioSource& engine =
                AddSound(scene, car, "Engine", AudioClipLibrary::kCarEngine, {0.5f, true, 20, 5.0f});
            engine.maxDistance = 90.0f;
            car.AddComponent<TrafficSound>().engine = &engine;
        }
    }
}

} // namespace citybus
