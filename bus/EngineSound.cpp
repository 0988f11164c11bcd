#include "bus/EngineSound.h"

#include "platform/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace citybus {

namespace {

/// rev/min per km/h in each gear (overall ratio with the wheel size folded in).
constexpr float kRatios[EngineSound::kGears] = {118.0f, 74.0f, 52.0f, 38.0f, 29.5f, 23.5f};
constexpr float kReverseRatio = 110.0f;
constexpr float kDownshiftRpm = 900.0f;
constexpr float kMaxRpm = 2300.0f;
constexpr float kCrankSeconds = 0.55f; ///< the starter turns the engine over before it catches

float Approach(float value, float target, float seconds, float timeConstant) {
    return value + (target - value) * (1.0f - std::exp(-seconds / timeConstant));
}

} // namespace

float EngineSound::TargetRpm(float speedKmh, float pedal, float seconds) {
    if (m_gear < 0) return std::max(kIdleRpm + pedal * 500.0f, speedKmh * kReverseRatio);
    // Upshift earlier on a light pedal; downshift once the revs sag.
    const float upshift = 1250.0f + 750.0f * pedal;
    float wheel = speedKmh * kRatios[m_gear - 1];
    if (wheel > upshift && m_gear < kGears) {
        ++m_gear;
    } else if (wheel < kDownshiftRpm && m_gear > 1) {
        --m_gear;
    }
    wheel = speedKmh * kRatios[m_gear - 1];
    (void)seconds;
    // The converter slips: pulling from low speed the engine runs above the wheels' revs.
    const float slip = pedal * 650.0f * std::clamp(1.0f - wheel / 1600.0f, 0.0f, 1.0f);
    return std::clamp(std::max(wheel, kIdleRpm) + slip, kIdleRpm, kMaxRpm);
}

void EngineSound::Update() {
    if (!vehicle || !engine) return;
    const float seconds = GetApp().GetTime().GetDeltaTime();
    const bool running = vehicle->IsEngineRunning();
    if (running != m_wasRunning) {
        m_wasRunning = running;
        if (running) {
            m_sinceStart = 0.0f;
            if (starter) starter->Play();
        } else if (stopper && m_rpm > 100.0f) {
            stopper->Play();
        }
    }
    if (!engine->IsPlaying()) engine->Play();

    const float speedKmh = std::abs(vehicle->GetForwardSpeed()) * 3.6f;
    const bool reverse = vehicle->GetDriveDirection() < 0;
    const float pedal = std::clamp(reverse ? vehicle->input.brake : vehicle->input.throttle, 0.0f, 1.0f);
    if (reverse)
        m_gear = -1;
    else if (m_gear < 0)
        m_gear = 1;

    float target = 0.0f;
    float load = 0.0f;
    float timeConstant = 0.12f;
    if (running) {
        m_sinceStart += seconds;
        if (m_sinceStart < kCrankSeconds) {
            target = 160.0f; // cranking
            timeConstant = 0.15f;
        } else if (m_sinceStart < kCrankSeconds + 0.5f) {
            target = kIdleRpm * 1.6f; // catches and flares before settling
            load = 0.6f;
            timeConstant = 0.08f;
        } else {
            target = TargetRpm(speedKmh, pedal, seconds);
            load = pedal;
        }
    } else {
        timeConstant = 0.35f; // runs down
    }
    m_rpm = Approach(m_rpm, target, seconds, timeConstant);
    m_load = Approach(m_load, load, seconds, 0.1f);
    engine->pitch = m_rpm / kIdleRpm;
    engine->load = m_load;
}

} // namespace citybus
