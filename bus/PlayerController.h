#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

#include <cstdint>
#include <vector>

namespace citybus {

class Animator;
class BusStop;
class Driver;
class RouteHost;
class Rigidbody;
class VehicleController;

/// The player's bus: the stop protocol at the start stop (route board, then boarding) and at the
/// end stop (drop, route complete), the cut-scene mode that takes the bus from the player and
/// hands it back on a schedule of delayed calls, the door and fade, passenger comfort and the
/// engine-off indicator. Its object carries a Rigidbody, the VehicleController and a collider,
/// and is tagged "Player".
class PlayerController : public ComponentOf<PlayerController> {
    CITYBUS_COMPONENT(PlayerController)
public:
    static constexpr float kFullComfort = 100.0f;
    static constexpr float kStoppedBelow = 1.0f; ///< m/s; slower than this the bus stands

    // Scene contract.
    std::vector<Ref<Transform>> wayPointsList;  ///< boarding waypoints in walking order ("wayPoint" volumes)
    std::vector<Ref<GameObject>> SeatPositsion; ///< seat i holds the start stop's passenger i
    Ref<Animator> animFadeCam;                  ///< bool "isTrue": faded out
    Ref<Animator> doorOpenAnim;                 ///< bool "IsDoor": open
    Ref<GameObject> gamePlayCanvas;             ///< the driving controls, hidden in cut-scenes
    Ref<GameObject> vehicleCam;                 ///< carries the VehicleCamera
    Ref<GameObject> fadeCam;                    ///< the cut-scene view
    Ref<GameObject> gamePlayCanvus;             ///< carries the route's manager (a RouteHost)
    Ref<GameObject> EngineOffImage;

    // Run-time state that neighbours read and write.
    bool iSCutScene = false;         ///< the driver intro sets it too
    bool isPessengerDrooped = false; ///< raised by the drop; the start stop lowers it
    bool sitPessenger = false;       ///< the start stop holds the passengers on the seats while set
    std::vector<Ref<GameObject>> allPessengerList; ///< refilled by a stop when the bus leaves it
    float pessengerComfort = kFullComfort;         ///< the payout reads it; the restart sets 100

    const InvokeTable& Invokables() const override;
    void RemapReferences(const ReferenceMap& map) override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    void CutScene();
    void showControl();
    void BusDoorOpen();
    void BusDoorClose();
    void FadeCameraOn();
    void FadeCameraOff();
    void PessengerSit();
    void LevelCompleted();
    void StartEngine();
    void EngineSpriteOn();

private:
    void AtStartStop(BusStop& stop);
    void AtEndStop(BusStop& stop);
    RouteHost* Manager() const;
    VehicleController* Vehicle() const;
    Rigidbody* Body() const;

    bool go = false;      ///< the boarding schedule is due
    bool goAgain = false; ///< the drop schedule is due
    Ref<Driver> driver;
    std::int32_t pickDropCount = 0; ///< stop actions during this stay in a stop's volume
    bool isLevelFailed = false;
};

} // namespace citybus
