/*
 * Turns the state of the bus into sound. Update polls speed, doors, drive direction and yaw rate,
 * comparing them with what it remembers from earlier frames, while a collision plays a thud scaled
 * by the impact. A source that is not set is skipped.
 */
#include "bus/BusSounds.h"

#include "platform/Application.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace citybus {

namespace {
constexpr std::string_view kIsDoor = "IsDoor";
} // namespace

void BusSounds::Update() {
    if (!vehicle) return;
    const float speed = std::abs(vehicle->GetForwardSpeed());
    // The brake sounds once per stop: it must be armed by passing kMovingAbove again, so jitter
    // around standstill stays silent.
    if (speed > kMovingAbove) m_armed = true;
    if (m_armed && speed < kStoppedBelow) {
        m_armed = false;
        if (airBrake) airBrake->Play();
    }

    if (doorAnimator) {
        const bool open = doorAnimator->GetBool(kIsDoor);
        if (open != m_doorOpen) {
            m_doorOpen = open;
            if (AudioSource* sound = (open ? doorOpen : doorClose).Get()) sound->Play();
        }
    }

    if (reverseBeeper) {
        const bool reversing = vehicle->IsEngineRunning() && vehicle->GetDriveDirection() < 0;
        // Play is called only when silent, so the beeper is not restarted every frame.
        if (reversing && !reverseBeeper->IsPlaying()) reverseBeeper->Play();
        if (!reversing && reverseBeeper->IsPlaying()) reverseBeeper->Stop();
    }

    if (tyreSqueal) {
        const Rigidbody* body = vehicle->GetComponent<Rigidbody>();
        // Yaw rate times speed is the sideways acceleration of a steady turn: 0.5 rad/s at speed
        // 10 gives 5.
        const float sideways = body ? std::abs(body->GetAngularVelocity().y) * speed : 0.0f;
        const float target = speed > 4.0f ? std::clamp((sideways - kSquealAbove) / 3.0f, 0.0f, 1.0f) : 0.0f;
        const float seconds = GetApp().GetTime().GetDeltaTime();
        // Eases towards the target; a 0.016 s frame closes a fifth of the gap, and the cap stops a
        // long frame overshooting.
        m_squeal += (target - m_squeal) * std::min(seconds / 0.08f, 1.0f);
        tyreSqueal->volume = m_squeal;
        tyreSqueal->pitch = 0.9f + 0.2f * m_squeal;
        // Easing only creeps towards zero, so a small cutoff decides when the squeal ends.
        if (m_squeal > 0.02f && !tyreSqueal->IsPlaying()) tyreSqueal->Play();
        if (m_squeal <= 0.02f && tyreSqueal->IsPlaying()) tyreSqueal->Stop();
    }
}

void BusSounds::OnCollisionEnter(const Collision& collision) {
    if (!thud) return;
    // The closing speed along the contact, before the solver took it away.
    glm::vec3 normal = collision.contacts.empty() ? glm::vec3(0.0f) : collision.contacts.front().normal;
    // Without a usable contact normal, the whole relative speed stands in for the closing speed.
    const float closing = glm::length(normal) > 0.5f ? std::abs(glm::dot(collision.relativeVelocity, normal))
                                                     : glm::length(collision.relativeVelocity);
    if (closing < kThudAbove) return;
    // Full strength comes at a closing speed of 8, giving volume 1.0 and pitch 0.85.
    const float strength = std::clamp(closing / 8.0f, 0.0f, 1.0f);
    thud->volume = 0.2f + 0.8f * strength;
    thud->pitch = 1.15f - 0.3f * strength; // harder hits sound heavier
    thud->Play();
}

} // namespace citybus
