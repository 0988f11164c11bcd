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
    const float seconds = GetApp().GetTime().GetDeltaTime();
    const glm::vec3 now = GetTransform().GetPosition();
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
