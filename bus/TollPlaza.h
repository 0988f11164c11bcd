#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/widgets/Button.h"

#include <cstdint>

namespace citybus {

class Animator;
class AudioSource;
class GameObject;
class BoxCollider;
class RouteHost;
class Rigidbody;

/// The bus held by a toll plaza, one for all plazas of the process (an `Application` slot).
struct TollPlazaHold {
    Ref<Rigidbody> rigidbody; ///< the bus of the most recent entry at any plaza
};

/// A toll plaza on the road: holds the bus that drives into its volume until 50 cash are paid on
/// the toll payment panel, then raises its barrier; plays the barrier for passing traffic.
class TollPlaza : public ComponentOf<TollPlaza> {
    CITYBUS_COMPONENT(TollPlaza)
public:
    static constexpr std::int32_t kToll = 50;         ///< cash units per pass
    static constexpr float kBarrierDownDelay = 20.0f; ///< s from a payment to the barrier's fall

    // Scene contract.
    Ref<RouteHost> gameManager;    ///< only its toll payment panel is used
    Ref<Button> Paytoll;           ///< the pay button on the toll payment panel
    Ref<AudioSource> barrierSound; ///< "toll-barrier", whenever the arm moves; may be empty
    Ref<AudioSource> chimeSound;   ///< "chime", when the toll is paid; may be empty

    // Run-time state.
    Ref<Animator> Barrieranimator; ///< the barrier's, found on this object when the component starts
    std::int32_t currentcash = 0;  ///< "TotalCash" after the last payment here

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void PayTollPlaza();
    /// A restart while this plaza holds the bus: lets it go unpaid, with the panel closed.
    void ReleaseHold();

private:
    Routine DownBarrier();
    TollPlazaHold& Hold() const;
    GameObject& TollPanel() const; ///< asserts the manager has one
    void SetBarrierColliderEnabled(bool enabled);

    Ref<BoxCollider> m_barrierCollider; ///< the solid box on this object that closes the lane
    // The listener this plaza has on `Paytoll` while it holds the bus; 0 for none.
    Button::ListenerId m_payListener = 0;
};

} // namespace citybus
