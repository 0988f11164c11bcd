#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

#include <glm/vec3.hpp>

namespace citybus {

class AudioSource;

/// A traffic car's engine: revs and load from how fast its object moves and speeds up, so a car
/// pulling away from a queue is heard pulling away; idles while it waits. Where nothing is heard
/// (headless) the engine plays at its idle settings and nothing is worked out.
class TrafficSound : public ComponentOf<TrafficSound> {
    CITYBUS_COMPONENT(TrafficSound)
public:
    // Scene contract.
    Ref<AudioSource> engine; ///< loops the "car-engine" clip, placed at the car

    void Start() override;
    void Update() override;

private:
    glm::vec3 m_last{0.0f};
    float m_speed = 0.0f; ///< m/s, smoothed
    bool m_heard = false; ///< in the last frame; `m_last` is stale otherwise
};

} // namespace citybus
