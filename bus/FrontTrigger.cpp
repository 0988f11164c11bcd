#include "bus/FrontTrigger.h"

#include "bus/WheelRotation.h"
#include "platform/GameObject.h"
#include "platform/Logger.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineMover.h"

namespace citybus {

namespace {

constexpr std::string_view kMoveOn = "MoveOn";

} // namespace

void FrontTrigger::Start() {
    m_mover = GetComponent<SplineMover>();
    m_body = GetComponent<Rigidbody>();
}

bool FrontTrigger::Blocks(const Collider& other) {
    const GameObject& object = other.GetGameObject();
    return object.CompareTag("Player") || object.CompareTag("Traffic");
}

void FrontTrigger::OnTriggerStay(Collider& other) {
    if (!Blocks(other)) return;
    GetLog().Info("Insid");
    // A blocker still inside: whoever left before it does not count yet.
    StopCoroutine(kMoveOn);
    m_mover->Pause(0.0f);
    m_body->isKinematic = true;
    SetWheelsEnabled(false);
}

void FrontTrigger::OnTriggerExit(Collider& other) {
    if (!Blocks(other)) return;
    delay = kMoveOnDelay;
    // Stays come after exits in a step, so another blocker still inside cancels this at once.
    StopCoroutine(kMoveOn);
    StartCoroutine(MoveOn(), std::string(kMoveOn));
}

void FrontTrigger::SetWheelsEnabled(bool enabled) const {
    for (WheelRotation* wheel : GetComponentsInChildren<WheelRotation>())
        wheel->SetEnabled(enabled);
}

Routine FrontTrigger::MoveOn() {
    co_await WaitForSeconds(delay);
    m_mover->Resume();
    m_body->isKinematic = false;
    SetWheelsEnabled(true);
}

} // namespace citybus
