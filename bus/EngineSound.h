#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace citybus {

class AudioSource;
class VehicleController;

/// The bus's engine as the player hears it: revs worked out from road speed through a six-speed
/// automatic gearbox (a torque converter lets the engine rev at low speed, upshifts come earlier
/// on a light pedal), turned into the pitch and load of the generated diesel; the starter and a
/// shudder when `KillOrStartEngine` starts or stops it; idle when standing.
class EngineSound : public ComponentOf<EngineSound> {
    CITYBUS_COMPONENT(EngineSound)
public:
    static constexpr float kIdleRpm = 650.0f; ///< rev/min; the engine clip's pitch 1
    static constexpr int kGears = 6;

    // Scene contract.
    Ref<VehicleController> vehicle;
    Ref<AudioSource> engine;  ///< loops the "engine" clip
    Ref<AudioSource> starter; ///< "engine-start", played on starting
    Ref<AudioSource> stopper; ///< "engine-stop", played on stopping

    /// 1..6 forward, -1 reverse.
    int Gear() const { return m_gear; }
    /// rev/min now; 0 with the engine off.
    float Rpm() const { return m_rpm; }

    void Update() override;

private:
    float TargetRpm(float speedKmh, float pedal, float seconds);

    int m_gear = 1;
    float m_rpm = 0.0f;
    float m_load = 0.0f;
    bool m_wasRunning = false;
    float m_sinceStart = 10.0f; ///< s since the engine was started
};

} // namespace citybus
