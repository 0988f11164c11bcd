#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace citybus {

class PlayerController;

/// A bus stop. In the start role (the bus calls `ActivePlayers`) it makes the passenger group —
/// its three scene passengers and three random clones — sends them walking into the bus, holds
/// them on the seats while they ride and puts the group back on "Restart". In the end role (the
/// bus calls `DropPessenger`) it walks the passengers out toward its three drop targets.
/// Children: 0 is `Side` (the clones' anchor) and the first drop target; 1 the second and, at a
/// start stop, the pick point marker; 2 the third.
class BusStop : public ComponentOf<BusStop> {
    CITYBUS_COMPONENT(BusStop)
public:
    static constexpr int kClones = 3;
    static constexpr int kScenePassengers = 3;
    static constexpr float kDisappearDelay = 6.0f; ///< s from the drop's start to hiding the passengers
    static constexpr float kSitDelay = 3.0f;       ///< s from the first seat-holding frame to "seated"
    static constexpr std::string_view kNoBusLog = "RestartLevel: no bus known yet";

    // Scene contract.
    Ref<GameObject> pessengerParent;           ///< children 0..2 are the scene passengers' home places
    std::vector<Ref<GameObject>> PessengerArr; ///< the three scene passengers, in order
    std::vector<Ref<GameObject>> buses; ///< the active one at start becomes `player`; empty at end stops

    // Run-time state; the bus writes the last three.
    Ref<GameObject> player; ///< the bus, once known
    bool isPlayer = false;  ///< the next contact with the bus makes it `player`
    bool isInvokeSit = false;
    bool isPick = true;

    const InvokeTable& Invokables() const override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void ActivePlayers(const std::vector<Ref<Transform>>& wayPoints,
                       const std::vector<Ref<GameObject>>& seats);
    void DropPessenger(const std::vector<Ref<GameObject>>& Pessengers);
    void SitPessenger();
    void PessengerDroped();
    void RestartLevel();

private:
    PlayerController* Bus() const;
    void HoldOnSeats(PlayerController& bus);
    void MakeGroup();
    void StartBoarding();
    void StartAlighting();

    Ref<Transform> Side;
    std::vector<Ref<GameObject>> psg; ///< this stop's passengers, in order
    std::vector<Ref<Transform>> tempList;
    std::vector<Ref<GameObject>> seatsList;
    std::vector<Ref<Transform>> stopSide;
    bool isPessengerGenrate = false;
    bool isMoving = false;
    bool loopClose = true;
    bool dropPessenger = false;
    bool isPessengersDroped = false;
    std::int32_t count = 0; ///< passengers already sent walking
};

} // namespace citybus
