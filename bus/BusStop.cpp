/*
 * Takes a passenger group through boarding, riding, leaving and restarting, driven by flags that
 * Update polls. ActivePlayers leads to MakeGroup and, a frame later, StartBoarding; DropPessenger
 * hands in a group that StartAlighting sends out. Both walks work on psg and count, and start only
 * while count is below the group's size, so a group is not sent twice until OnDisable or
 * RestartLevel sets count back to 0.
 */
#include "bus/BusStop.h"

#include "bus/PassengerController.h"
#include "bus/PlayerController.h"
#include "platform/Application.h"
#include "platform/Assert.h"
#include "platform/Logger.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "state/PrefKeys.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace citybus {

namespace {

constexpr std::string_view kPlayerTag = "Player";
constexpr std::int32_t kHoldingIndex = 5;        // written on the first seat-holding frame
constexpr std::int32_t kAlightingIndex = 4;      // where the walk out begins
const glm::vec3 kCloneSpacing{1.0f, 0.0f, 2.0f}; // m between neighbouring clones

// Hands out a reference, so each object in psg must carry a PassengerController.
PassengerController& Walker(GameObject& passenger) {
    PassengerController* walker = passenger.GetComponent<PassengerController>();
    CITYBUS_ASSERT(walker, "BusStop: a passenger carries no PassengerController");
    return *walker;
}

} // namespace

const InvokeTable& BusStop::Invokables() const {
    using Of = InvokableOf<BusStop>;
    static const InvokeTable table{Of::Of("SitPessenger", &BusStop::SitPessenger),
                                   Of::Of("PessengerDroped", &BusStop::PessengerDroped)};
    return table;
}

void BusStop::Start() {
    psg.clear();
    Side = &GetTransform().GetChild(0);
    for (const Ref<GameObject>& bus : buses) {
        // If several buses are active, the last one in the list stays as `player`.
        if (!bus || !bus->IsActiveInHierarchy()) continue;
        player = bus;
        if (PlayerController* controller = bus->GetComponent<PlayerController>())
            controller->sitPessenger = false;
    }
}

void BusStop::OnDisable() {
    psg.clear();
    // The restart switches an end stop off; switched on again it walks its next passengers out.
    count = 0;
}

void BusStop::Update() {
    PlayerController* bus = Bus();
    // Lowering the bus's flag starts one hide timer per drop. Once the group is hidden,
    // isPessengersDroped blocks another until DropPessenger or RestartLevel clears it.
    if (bus && bus->isPessengerDrooped && !isPessengersDroped) {
        Invoke(&BusStop::PessengerDroped, kDisappearDelay);
        bus->isPessengerDrooped = false;
    }
    // Runs before the restart check, so a restart in the same frame has the last word on where the
    // passengers stand and whose children they are.
    if (bus && bus->sitPessenger) HoldOnSeats(*bus);
    if (GetPrefs().GetInt(keys::kRestart) == 1) RestartLevel();
    if (isPessengerGenrate) {
        MakeGroup();
        return;
    }
    if (isMoving && count < static_cast<std::int32_t>(psg.size())) {
        StartBoarding();
        return;
    }
    if (dropPessenger && count < static_cast<std::int32_t>(psg.size())) StartAlighting();
}

// Passenger i takes seat i, so the bus needs at least as many seats as the group has members. The
// pose is written again on each call, which keeps the group in place while the bus moves.
void BusStop::HoldOnSeats(PlayerController& bus) {
    Transform& busTransform = bus.GetTransform();
    for (std::size_t i = 0; i < psg.size(); ++i) {
        GameObject& passenger = *psg[i];
        CITYBUS_ASSERT(i < seatsList.size(), "BusStop: the bus has fewer seats than passengers");
        const Transform& seat = seatsList[i]->GetTransform();
        passenger.GetTransform().SetPositionAndRotation(seat.GetPosition(), seat.GetRotation());
        // Written on the first holding frame alone; repeating it would overwrite the kSeated that
        // SitPessenger sets later.
        if (loopClose) Walker(passenger).currentWaypoint = kHoldingIndex;
        passenger.GetTransform().SetParent(&busTransform);
    }
    loopClose = false;
    // Lowered once the timer is set, or each further frame would queue another SitPessenger.
    if (isInvokeSit) {
        Invoke(&BusStop::SitPessenger, kSitDelay);
        isInvokeSit = false;
    }
}

void BusStop::MakeGroup() {
    // A copy, so PessengerArr keeps just the scene passengers to clone from while psg grows. The
    // clones go in behind them, an order RestartLevel relies on to tell the two apart.
    psg = PessengerArr;
    glm::vec3 p = Side->GetPosition();
    const glm::quat rotation = Side->GetRotation();
    for (int i = 0; i < kClones; ++i) {
        const int r = GetApp().GetRandom().Range(0, static_cast<int>(PessengerArr.size()));
        GameObject& clone = GetScene().Instantiate(*PessengerArr[static_cast<std::size_t>(r)], p, rotation);
        psg.emplace_back(clone);
        // The step follows the world axes, not Side's rotation: the clones stand at offsets
        // (0,0,0), (1,0,2) and (2,0,4) from Side.
        p += kCloneSpacing;
    }
    GetLog().Info("After Total Pessengers :" + std::to_string(psg.size()));
    isPessengerGenrate = false;
    isMoving = true;
}

void BusStop::StartBoarding() {
    for (const Ref<GameObject>& passenger : psg) {
        Walker(*passenger).MovementTowardbus(tempList);
        // With three scene passengers and three clones count ends at 6, no longer below
        // psg.size(), which closes both walking branches in Update.
        ++count;
    }
    isMoving = false;
}

void BusStop::StartAlighting() {
    Transform& stop = GetTransform();
    // The stop needs at least three children, in the order of the drop targets.
    stopSide = {&stop.GetChild(0), &stop.GetChild(1), &stop.GetChild(2)};
    // After HoldOnSeats has run at this stop loopClose is false, and the walkers keep the index
    // they have.
    if (count == 0)
        for (const Ref<GameObject>& passenger : psg)
            if (loopClose) Walker(*passenger).currentWaypoint = kAlightingIndex;
    for (const Ref<GameObject>& passenger : psg) {
        Walker(*passenger).MovementOutwardFromBus(stopSide);
        ++count;
    }
    dropPessenger = false;
}

void BusStop::OnTriggerStay(Collider& other) {
    GameObject& object = other.GetGameObject();
    if (!object.CompareTag(kPlayerTag) || !isPlayer) return;
    player = object;
    // Lowered so that later contacts leave `player` alone until the flag is raised again.
    isPlayer = false;
}

void BusStop::OnTriggerExit(Collider& other) {
    GameObject& object = other.GetGameObject();
    if (!object.CompareTag(kPlayerTag)) return;
    // The bus takes the group as it stands on leaving, in the same order.
    if (PlayerController* bus = object.GetComponent<PlayerController>()) bus->allPessengerList = psg;
}

// Just stores the route and seats; the next Update builds the group.
void BusStop::ActivePlayers(const std::vector<Ref<Transform>>& wayPoints,
                            const std::vector<Ref<GameObject>>& seats) {
    isPessengerGenrate = true;
    tempList = wayPoints;
    seatsList = seats;
}

void BusStop::DropPessenger(const std::vector<Ref<GameObject>>& Pessengers) {
    dropPessenger = true;
    isPessengersDroped = false;
    psg = Pessengers;
}

void BusStop::SitPessenger() {
    for (const Ref<GameObject>& passenger : psg)
        Walker(*passenger).currentWaypoint = PassengerController::kSeated;
}

// The passengers are switched off, not destroyed, so RestartLevel can show them again.
void BusStop::PessengerDroped() {
    for (const Ref<GameObject>& passenger : psg)
        passenger->SetActive(false);
    isPessengersDroped = true;
}

void BusStop::RestartLevel() {
    Logger& log = GetLog();
    // Reset at once, so one request does not restart again on the next Update.
    GetPrefs().SetInt(keys::kRestart, 0);
    count = 0;
    if (PlayerController* bus = Bus())
        bus->sitPessenger = false;
    else
        log.Warning(std::string(kNoBusLog));

    // Splits psg into passengers to send home and clones to destroy: a group of 6 gives 0..2 and
    // 3..5, while an empty group skips all the loops.
    const std::size_t scenePassengers = std::min<std::size_t>(psg.size(), kScenePassengers);
    Transform& home = pessengerParent->GetTransform();
    for (std::size_t i = 0; i < scenePassengers; ++i) {
        Transform& passenger = psg[i]->GetTransform();
        passenger.SetParent(&home);
        // The places are children 0..2 of the same parent the passengers are put under, so they
        // must come first in its child order.
        const Transform& place = home.GetChild(i);
        passenger.SetPositionAndRotation(place.GetPosition(), place.GetRotation());
    }
    log.Info("RestartPessengerCount :" + std::to_string(psg.size()));
    for (const Ref<GameObject>& passenger : psg)
        log.Info("Name : " + passenger->GetName());
    for (std::size_t i = 0; i < scenePassengers; ++i) {
        GameObject& passenger = *psg[i];
        // Each scene passenger must carry both a Rigidbody and a BoxCollider.
        passenger.GetComponent<Rigidbody>()->isKinematic = false;
        BoxCollider* box = passenger.GetComponent<BoxCollider>();
        box->SetEnabled(true);
        box->isTrigger = true;
        PassengerController& walker = Walker(passenger);
        walker.currentWaypoint = 0;
        // Sent home mid-walk (the restart can come while they still walk out), they stand and wait.
        walker.inSideBus = false;
        walker.outsideBus = false;
        walker.IdleAnimation();
        passenger.SetActive(true);
    }
    for (std::size_t i = scenePassengers; i < psg.size(); ++i) {
        GameObject& clone = *psg[i];
        Walker(clone).currentWaypoint = 0;
        clone.SetActive(true);
        GetScene().Destroy(clone);
    }
    // Drops the references to the destroyed clones, leaving the scene passengers in order.
    psg.resize(scenePassengers);

    // Re-armed so the next route boards, drops and hides its passengers again.
    isPick = true;
    // Lets HoldOnSeats write the holding index once more for the next ride.
    loopClose = true;
    isPessengersDroped = false;
    isInvokeSit = false;
    // Calls left from the previous group would seat or hide the group just sent home.
    CancelInvoke(&BusStop::SitPessenger);
    CancelInvoke(&BusStop::PessengerDroped);
}

// Looked up on each call; null while no bus is known or the object has no PlayerController.
PlayerController* BusStop::Bus() const {
    GameObject* bus = player.Get();
    return bus ? bus->GetComponent<PlayerController>() : nullptr;
}

} // namespace citybus
