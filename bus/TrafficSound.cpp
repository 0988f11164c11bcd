#include "bus/TrafficSound.h"

#include "platform/Application.h"
#include "platform/Transform.h"
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace citybus {

void TrafficSound::Start() { m_last = GetTransform().GetPosition(); }

void TrafficSound::Update() {
    AudioSource* source = engine.Get();
    if (!source) return;
    if (!GetApp().IsSoundHeard()) {
        if (!source->IsPlaying()) source->Play();
        m_heard = false;
        return;
    }
    const float seconds = GetApp().GetTime().GetDeltaTime();
    const glm::vec3 now = GetTransform().GetPosition();
    if (!m_heard) {
        // Heard from now on: where the car stood frames ago says nothing of its speed.
        m_heard = true;
        m_last = now;
    }
    if (seconds <= 0.0f) return;
    const float speed = glm::length(now - m_last) / seconds;
    m_last = now;
    const float before = m_speed;
    m_speed += (std::min(speed, 40.0f) - m_speed) * std::min(seconds / 0.3f, 1.0f);
    const float accelerating = (m_speed - before) / seconds;
    // A petrol four in a middle gear: about 800 rpm idle, 2400 at 12 m/s.
    source->pitch = 1.0f + m_speed / 6.0f;
    source->load = std::clamp(0.25f + accelerating * 0.5f, 0.0f, 1.0f);
    if (!source->IsPlaying()) source->Play();
}

} // namespace citybus
