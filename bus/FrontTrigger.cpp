#include "bus/FrontTrigger.h"

#include "bus/WheelRotation.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Logger.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineMover.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <utility>

namespace citybus {

namespace {

constexpr std::string_view kMoveOn = "MoveOn";

bool Holds(const std::vector<Ref<FrontTrigger>>& cars, const FrontTrigger& car) {
    return std::find(cars.begin(), cars.end(), &car) != cars.end();
}

} // namespace

void FrontTrigger::Start() {
    m_mover = GetComponent<SplineMover>();
    m_body = GetComponent<Rigidbody>();
}

void FrontTrigger::FixedUpdate() {
    // After every Start, so the mover has put the car on its path.
    if (!m_placed) m_startedAt = GetTransform().GetPosition();
    m_placed = true;
    // Runs before the step's contacts: what was seen becomes the step before.
    // Swapped, not moved: both lists keep their room for the next step.
    std::swap(m_aheadLast, m_aheadNow);
    m_aheadNow.clear();
    m_gaveWay = false;
}

bool FrontTrigger::Blocks(const Collider& other) {
    const GameObject& object = other.GetGameObject();
    return object.CompareTag("Player") || object.CompareTag("Traffic");
}

bool FrontTrigger::WaitsOn(const FrontTrigger& car) const {
    return Holds(m_aheadNow, car) || Holds(m_aheadLast, car);
}

bool FrontTrigger::ComesBefore(const FrontTrigger& other) const {
    // Where the cars started: no two share a place, it stays put while they move, and it is the
    // same in every run.
    const glm::vec3 a = m_startedAt;
    const glm::vec3 b = other.m_startedAt;
    if (a.x != b.x) return a.x < b.x;
    if (a.z != b.z) return a.z < b.z;
    return a.y < b.y;
}

bool FrontTrigger::GoesFirst(const FrontTrigger& ahead) const {
    // Search the waits from `ahead` back to this car through cars this one comes before; a ring
    // holds at most every car once, so the search ends.
    std::vector<const FrontTrigger*> seen{this};
    std::vector<const FrontTrigger*> open{&ahead};
    while (!open.empty()) {
        const FrontTrigger* car = open.back();
        open.pop_back();
        if (std::find(seen.begin(), seen.end(), car) != seen.end()) continue;
        if (!ComesBefore(*car)) continue;
        seen.push_back(car);
        if (car->WaitsOn(*this)) return true;
        for (const auto* list : {&car->m_aheadNow, &car->m_aheadLast})
            for (const Ref<FrontTrigger>& next : *list)
                if (const FrontTrigger* found = next.Get()) open.push_back(found);
    }
    return false;
}

void FrontTrigger::OnTriggerStay(Collider& other) {
    if (!Blocks(other)) return;
    if (FrontTrigger* ahead = other.GetGameObject().GetComponent<FrontTrigger>(); ahead && ahead != this) {
        if (!Holds(m_aheadNow, *ahead)) m_aheadNow.emplace_back(ahead);
        if (GoesFirst(*ahead)) {
            // It waits on this car: waiting on it too would hold both for good.
            if (m_stopped && !m_movingOn) StartMoveOn();
            return;
        }
    }
    GetLog().Info("Insid");
    // A blocker still inside: whoever left before it does not count yet.
    StopCoroutine(kMoveOn);
    m_movingOn = false;
    m_mover->Pause(0.0f);
    m_body->isKinematic = true;
    // Only moving on turns them on again, and that clears the stop.
    if (!m_stopped) SetWheelsEnabled(false);
    m_stopped = true;
    if (other.GetGameObject().CompareTag("Player")) GiveWay(other);
}

void FrontTrigger::GiveWay(const Collider& bus) {
    const Rigidbody* body = bus.GetAttachedRigidbody();
    if (!body || m_gaveWay) return;
    const glm::vec3 velocity = body->GetVelocity();
    // Only a bus backing up: one driving at the car can back away from it instead.
    if (glm::dot(velocity, body->GetTransform().Forward()) >= 0.0f) return;
    // The car's nose points at the bus in its sensor: coming this way is coming at the car.
    const float approach = -glm::dot(velocity, GetTransform().Forward());
    if (approach <= kGiveWayAbove) return;
    m_gaveWay = true;
    m_mover->Back(std::min(approach, kGiveWayAtMost) * GetApp().GetTime().GetDeltaTime());
}

void FrontTrigger::OnTriggerExit(Collider& other) {
    if (!Blocks(other)) return;
    // Stays come after exits in a step, so another blocker still inside cancels this at once.
    StartMoveOn();
}

void FrontTrigger::StartMoveOn() {
    delay = kMoveOnDelay;
    StopCoroutine(kMoveOn);
    m_movingOn = true;
    StartCoroutine(MoveOn(), std::string(kMoveOn));
}

void FrontTrigger::SetWheelsEnabled(bool enabled) const {
    for (WheelRotation* wheel : GetComponentsInChildren<WheelRotation>())
        wheel->SetEnabled(enabled);
}

Routine FrontTrigger::MoveOn() {
    co_await WaitForSeconds(delay);
    m_movingOn = false;
    m_stopped = false;
    m_mover->Resume();
    m_body->isKinematic = false;
    SetWheelsEnabled(true);
}

} // namespace citybus
