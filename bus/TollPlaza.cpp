/*
 * Holds the object named Bus at the barrier until its toll is paid. Entry adds a pay listener,
 * stores the bus's body in the slot shared by the plazas, makes it kinematic and opens the panel;
 * the button then calls PayTollPlaza, which frees the body, closes the panel, lifts the arm,
 * switches the solid box off and starts DownBarrier to close the lane again. A nonzero
 * m_payListener marks an unpaid hold here, and ReleaseHold uses it to end one without payment.
 * Traffic plays the barrier without paying.
 */
#include "bus/TollPlaza.h"

#include "bus/RouteHost.h"
#include "platform/Application.h"
#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Logger.h"
#include "platform/PreferenceStore.h"
#include "platform/animation/Animator.h"
#include "platform/animation/BarrierGraph.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "state/PrefKeys.h"

namespace citybus {

namespace {

constexpr std::string_view kBusName = "Bus";
constexpr std::string_view kTrafficName = "TrafficCar";

} // namespace

void TollPlaza::Start() {
    Barrieranimator = GetComponent<Animator>();
    // The solid box that closes the lane; the trigger volume stays on so the bus's exit is heard.
    for (BoxCollider* box : GetGameObject().GetComponents<BoxCollider>()) {
        // The first solid box wins; with none the reference stays empty and
        // SetBarrierColliderEnabled does nothing.
        if (!box->isTrigger) {
            m_barrierCollider = box;
            break;
        }
    }
}

void TollPlaza::OnTriggerEnter(Collider& other) {
    GameObject& entering = other.GetGameObject();
    if (entering.GetName() == kBusName) {
        // One listener per hold: a second entry while held must not make one press pay twice.
        if (m_payListener == 0 || !Paytoll->HasListener(m_payListener))
            m_payListener = Paytoll->AddListener([self = Ref<TollPlaza>(this)] {
                // The button can keep this callback longer than the plaza exists, so the captured
                // reference is tested before the call.
                if (self) self->PayTollPlaza();
            });
        Hold().rigidbody = entering.GetComponent<Rigidbody>();
        Hold().rigidbody->isKinematic = true;
        TollPanel().SetActive(true);
    } else if (entering.GetName() == kTrafficName) {
        Barrieranimator->SetEnabled(true);
        Barrieranimator->Play(BarrierGraph::kPassState);
        if (barrierSound) barrierSound->Play();
    }
}

void TollPlaza::OnTriggerExit(Collider& other) {
    if (other.GetGameObject().GetName() != kBusName) return;
    GetLog().Info("InExitTrigger");
    Barrieranimator->SetTrigger(BarrierGraph::kDown);
}

void TollPlaza::PayTollPlaza() {
    GetLog().Info("Button Pressed");
    PreferenceStore& prefs = GetPrefs();
    const std::int32_t cash = prefs.GetInt(keys::kTotalCash);
    // With 50 in hand the toll passes and leaves 0; with 49 the method returns with listener,
    // panel and hold in place, so the button can be pressed again.
    if (cash < kToll) {
        GetLog().Info("Don't have Enough Cash");
        return;
    }
    currentcash = cash - kToll;
    prefs.SetInt(keys::kTotalCash, currentcash);
    // Paid: this plaza stops listening, so a press at the next plaza pays only there.
    Paytoll->RemoveListener(m_payListener);
    m_payListener = 0;
    TollPanel().SetActive(false);
    Hold().rigidbody->isKinematic = false;
    Barrieranimator->SetEnabled(true);
    Barrieranimator->SetTrigger(BarrierGraph::kUp);
    if (chimeSound) chimeSound->Play();
    if (barrierSound) barrierSound->Play();
    SetBarrierColliderEnabled(false);
    StartCoroutine(DownBarrier(), "DownBarrier");
}

GameObject& TollPlaza::TollPanel() const {
    GameObject* panel = gameManager->TollPanel();
    CITYBUS_ASSERT(panel, "TollPlaza: the game manager has no toll payment panel");
    return *panel;
}

void TollPlaza::ReleaseHold() {
    // 0 means this plaza holds nothing, either not entered or already paid, so another plaza's
    // hold in the shared slot is left alone.
    if (!m_payListener) return;
    Paytoll->RemoveListener(m_payListener);
    m_payListener = 0;
    // Asks the manager directly because TollPanel() asserts, while a release must also work
    // without a manager or panel.
    if (gameManager)
        if (GameObject* panel = gameManager->TollPanel()) panel->SetActive(false);
    if (Rigidbody* held = Hold().rigidbody.Get()) held->isKinematic = false;
    Hold().rigidbody = nullptr;
}

Routine TollPlaza::DownBarrier() {
    co_await WaitForSeconds(kBarrierDownDelay);
    Barrieranimator->SetTrigger(BarrierGraph::kDown);
    if (barrierSound) barrierSound->Play();
    SetBarrierColliderEnabled(true);
}

TollPlazaHold& TollPlaza::Hold() const { return GetApp().Slot<TollPlazaHold>(); }

void TollPlaza::SetBarrierColliderEnabled(bool enabled) {
    if (BoxCollider* box = m_barrierCollider.Get()) box->SetEnabled(enabled);
}

} // namespace citybus
