/*
 * Runs the bus through two stops as a small state machine fed by physics callbacks. OnTriggerStay,
 * once the bus is slow enough, hands the stop to AtStartStop or AtEndStop, which enter the
 * cut-scene, open the door and raise go or goAgain; the next Update turns that flag into delayed
 * calls. The stored route choice steers the start stop: 0 opens the selection panel, 1 boards and
 * 2 means boarded. pickDropCount keeps a stop from acting twice during one stay, and OnTriggerExit
 * rearms it. The boarding schedule ends in showControl; the drop schedule leaves the cut-scene on.
 */
#include "bus/PlayerController.h"

#include "bus/BusStop.h"
#include "bus/Driver.h"
#include "bus/RouteHost.h"
#include "platform/Application.h"
#include "platform/Logger.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "state/PrefKeys.h"

#include <glm/geometric.hpp>
#include <string_view>

namespace citybus {

namespace {

constexpr std::string_view kStartStopName = "CityBusStartStop";
constexpr std::string_view kEndStopName = "CityBusEndStop";
constexpr std::string_view kIsDoor = "IsDoor";
constexpr std::string_view kIsTrue = "isTrue";
constexpr std::size_t kPickMarker = 1;    // start stop child hidden when boarding begins
constexpr std::size_t kArrivalMarker = 0; // end stop child hidden on arrival

// Seconds from the boarding step.
constexpr float kBoardFadeOn = 12.0f;
// The fade goes on at 12 s and off at 15 s, so the passengers are seated as the view begins to
// clear.
constexpr float kBoardSit = 15.0f;
constexpr float kBoardFadeOff = 15.0f;
constexpr float kBoardDoorClose = 17.2f;
constexpr float kBoardControls = 20.7f;
// Seconds from the end-stop step.
constexpr float kCompleteDelay = 2.0f;
constexpr float kDropFadeOn = 3.0f;
constexpr float kDropFadeOff = 6.0f;
constexpr float kDropDoorClose = 10.2f;
// Seconds from the driver boarding.
constexpr float kIntroDoorClose = 5.0f;
constexpr float kIntroControls = 8.7f;
// Later than kIntroControls, so showControl has enabled the vehicle again before StartEngine acts
// on it.
constexpr float kIntroEngine = 8.9f;

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* target = object.Get()) target->SetActive(active);
}

void SetAnimatorBool(const Ref<Animator>& animator, std::string_view name, bool value) {
    if (Animator* target = animator.Get()) target->SetBool(name, value);
}

} // namespace

const InvokeTable& PlayerController::Invokables() const {
    using Of = InvokableOf<PlayerController>;
    // The Invoke calls below pass these names as strings, so renaming an entry means changing its
    // string too.
    static const InvokeTable table{Of::Of("CutScene", &PlayerController::CutScene),
                                   Of::Of("showControl", &PlayerController::showControl),
                                   Of::Of("BusDoorOpen", &PlayerController::BusDoorOpen),
                                   Of::Of("BusDoorClose", &PlayerController::BusDoorClose),
                                   Of::Of("FadeCameraOn", &PlayerController::FadeCameraOn),
                                   Of::Of("FadeCameraOff", &PlayerController::FadeCameraOff),
                                   Of::Of("PessengerSit", &PlayerController::PessengerSit),
                                   Of::Of("LevelCompleted", &PlayerController::LevelCompleted),
                                   Of::Of("StartEngine", &PlayerController::StartEngine),
                                   Of::Of("EngineSpriteOn", &PlayerController::EngineSpriteOn)};
    return table;
}

void PlayerController::RemapReferences(const ReferenceMap& map) {
    // A bus cloned from another keeps its own waypoints, seats and door.
    for (Ref<Transform>& point : wayPointsList)
        point.Remap(map);
    for (Ref<GameObject>& seat : SeatPositsion)
        seat.Remap(map);
    // Pointers, because a list of Ref values would hold copies and leave the members unmapped.
    // driver and allPessengerList need no mapping, since Start finds the one and clears the other.
    for (Ref<GameObject>* object : {&gamePlayCanvas, &vehicleCam, &fadeCam, &gamePlayCanvus, &EngineOffImage})
        object->Remap(map);
    animFadeCam.Remap(map);
    doorOpenAnim.Remap(map);
}

void PlayerController::OnEnable() {
    pickDropCount = 0;
    pessengerComfort = kFullComfort;
    GetPrefs().SetInt(keys::kRouteSelected, 0);
    // Enabled again means restarted: the route may fail by comfort once more.
    isLevelFailed = false;
    // The drop's cut-scene never ends by itself: a restart after it hands the bus back as its
    // schedule would have left it, door shut and screen clear, with nothing of it still to come.
    if (iSCutScene) {
        // Must come first: a drop call still pending, such as the door at 10.2 s, would otherwise
        // fire into the restarted run.
        CancelInvoke();
        BusDoorClose();
        FadeCameraOff();
        showControl();
    }
}

void PlayerController::Start() {
    pessengerComfort = kFullComfort;
    allPessengerList.clear();
    driver = GetScene().FindObjectOfType<Driver>();
    GetPrefs().SetInt(keys::kRouteSelected, 0);
}

void PlayerController::Update() {
    VehicleController* vehicle = Vehicle();
    if (vehicle && vehicle->IsEngineRunning())
        SetActive(EngineOffImage, false);
    else
        EngineSpriteOn();

    // isLevelFailed latches, so the panel opens once although comfort stays at or below 0;
    // OnEnable clears it.
    if (pessengerComfort <= 0.0f && !isLevelFailed) {
        if (RouteHost* manager = Manager()) manager->showLevelFailed();
        isLevelFailed = true;
    }

    // Cleared below in the same pass, so each boarding queues the five calls once.
    if (go) {
        Invoke("FadeCameraOn", kBoardFadeOn);
        Invoke("PessengerSit", kBoardSit);
        Invoke("FadeCameraOff", kBoardFadeOff);
        Invoke("BusDoorClose", kBoardDoorClose);
        Invoke("showControl", kBoardControls);
        go = false;
    }

    if (goAgain) {
        Invoke("FadeCameraOn", kDropFadeOn);
        isPessengerDrooped = true;
        Invoke("FadeCameraOff", kDropFadeOff);
        Invoke("BusDoorClose", kDropDoorClose);
        goAgain = false;
    }

    // The driver's flag is a one-time request: it is lowered after queuing, or every frame would
    // queue the three calls again.
    if (driver && driver->iSDoorClose) {
        Invoke("BusDoorClose", kIntroDoorClose);
        Invoke("showControl", kIntroControls);
        Invoke("StartEngine", kIntroEngine);
        driver->iSDoorClose = false;
    }

    // Every frame, so nothing switches the player's view or controls back on mid cut-scene.
    if (iSCutScene) {
        SetActive(vehicleCam, false);
        if (vehicle) vehicle->SetEnabled(false);
    }
}

void PlayerController::OnTriggerStay(Collider& other) {
    GameObject& volume = other.GetGameObject();
    Rigidbody* body = Body();
    // Without a Rigidbody the bus never counts as stopped, so no stop acts; a speed of exactly 1
    // m/s is still moving.
    const bool stopped = body && glm::length(body->GetVelocity()) < kStoppedBelow;
    if (!stopped || pickDropCount != 0) return;
    BusStop* stop = volume.GetComponent<BusStop>();
    if (!stop) return;
    if (volume.GetName() == kStartStopName)
        AtStartStop(*stop);
    else if (volume.GetName() == kEndStopName)
        AtEndStop(*stop);
}

void PlayerController::AtStartStop(BusStop& stop) {
    PreferenceStore& prefs = GetPrefs();
    prefs.SetInt(keys::kHitTrigger, 1);
    // A missing choice is stored as 0 and handled on the next contact, which then opens the panel.
    if (!prefs.HasKey(keys::kRouteSelected)) {
        prefs.SetInt(keys::kRouteSelected, 0);
        return;
    }
    const int route = prefs.GetInt(keys::kRouteSelected);
    if (route == 0) {
        if (RouteHost* manager = Manager()) manager->ShowRouteSelection();
        SetActive(gamePlayCanvas, false);
    } else if (route == 1) {
        stop.GetTransform().GetChild(kPickMarker).GetGameObject().SetActive(false);
        stop.isPlayer = true;
        stop.isInvokeSit = true;
        CutScene();
        BusDoorOpen();
        stop.ActivePlayers(wayPointsList, SeatPositsion);
        go = true;
        // 2 matches neither branch, so a return to this stop boards nobody while it is stored.
        prefs.SetInt(keys::kRouteSelected, 2);
        ++pickDropCount;
    }
}

void PlayerController::AtEndStop(BusStop& stop) {
    stop.isInvokeSit = false;
    // Lets go of the seats; while this is set the start stop keeps the passengers on them.
    sitPessenger = false;
    stop.GetTransform().GetChild(kArrivalMarker).GetGameObject().SetActive(false);
    CutScene();
    BusDoorOpen();
    stop.DropPessenger(allPessengerList);
    goAgain = true;
    ++pickDropCount;
    Invoke("LevelCompleted", kCompleteDelay);
    allPessengerList.clear();
}

void PlayerController::OnTriggerExit(Collider& other) {
    GameObject& volume = other.GetGameObject();
    BusStop* stop = volume.GetComponent<BusStop>();
    // An exit before isPick is raised leaves the count as it is, so entering again does not set
    // off the stop a second time.
    if (!stop || !stop->isPick || pickDropCount == 0) return;
    if (volume.GetName() == kStartStopName) {
        pickDropCount = 0;
        stop->isPick = false;
    } else if (volume.GetName() == kEndStopName) {
        pickDropCount = 0;
    }
}

void PlayerController::OnCollisionEnter(const Collision& collision) {
    // The bus's own speed as it hit: a car running into the standing bus costs nothing.
    const float s = glm::length(collision.ownVelocity);
    // The factors reduce to comfort minus speed: at 12 m/s, 12 / -100 * 20 * 5 is -12, so 100
    // drops to 88. Nothing stops it at 0, and Update tests for 0 or below.
    pessengerComfort = pessengerComfort + ((s / -100.0f) * 20.0f) * 5.0f;
}

void PlayerController::CutScene() {
    GetLog().Info("Here in cut scene");
    if (VehicleController* vehicle = Vehicle()) vehicle->SetEnabled(false);
    // Kinematic, so the standing bus keeps its place and physics forces do not shift it while the
    // controls are off.
    if (Rigidbody* body = Body()) body->isKinematic = true;
    SetActive(vehicleCam, false);
    SetActive(fadeCam, true);
    SetActive(gamePlayCanvas, false);
    iSCutScene = true;
}

void PlayerController::showControl() {
    if (GameObject* camera = vehicleCam.Get()) {
        camera->SetActive(true);
        if (VehicleCamera* follow = camera->GetComponent<VehicleCamera>()) follow->SetEnabled(true);
    }
    SetActive(fadeCam, false);
    SetActive(gamePlayCanvas, true);
    // Drops an intro request not yet taken up, so Update does not queue that schedule after the
    // controls are back.
    if (driver) driver->iSDoorClose = false;
    // Must be cleared here, or Update would switch the camera and vehicle off again on its next
    // pass.
    iSCutScene = false;
    if (Rigidbody* body = Body()) body->isKinematic = false;
    if (VehicleController* vehicle = Vehicle()) vehicle->SetEnabled(true);
    AudioListener::SetPause(GetApp(), false);
}

void PlayerController::BusDoorOpen() { SetAnimatorBool(doorOpenAnim, kIsDoor, true); }
void PlayerController::BusDoorClose() { SetAnimatorBool(doorOpenAnim, kIsDoor, false); }
void PlayerController::FadeCameraOn() { SetAnimatorBool(animFadeCam, kIsTrue, true); }
void PlayerController::FadeCameraOff() { SetAnimatorBool(animFadeCam, kIsTrue, false); }
void PlayerController::PessengerSit() { sitPessenger = true; }

void PlayerController::LevelCompleted() {
    if (RouteHost* manager = Manager()) manager->showlevelComplete();
}

void PlayerController::StartEngine() {
    if (VehicleController* vehicle = Vehicle()) vehicle->KillOrStartEngine();
}

void PlayerController::EngineSpriteOn() { SetActive(EngineOffImage, true); }

// The neighbours below are part of the scene contract; a bare bus (as in route-play fixtures)
// simply skips what it lacks.
RouteHost* PlayerController::Manager() const {
    // Looked up on each call, giving null when the canvas or its RouteHost is absent; the callers
    // then skip the panel.
    GameObject* holder = gamePlayCanvus.Get();
    return holder ? holder->GetComponent<RouteHost>() : nullptr;
}

VehicleController* PlayerController::Vehicle() const { return GetComponent<VehicleController>(); }

Rigidbody* PlayerController::Body() const { return GetComponent<Rigidbody>(); }

} // namespace citybus
