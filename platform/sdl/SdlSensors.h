#pragma once

#include <SDL.h>
#include <optional>
#include <vector>

namespace citybus {

/// The device's own accelerometers (a phone's or tablet's), opened while the game runs; their
/// last reading as a steering tilt. A sensor that goes away takes its tilt with it.
class SdlSensors {
public:
    SdlSensors() = default;
    ~SdlSensors();
    SdlSensors(const SdlSensors&) = delete;
    SdlSensors& operator=(const SdlSensors&) = delete;

    /// Starts the sensor subsystem and opens every accelerometer.
    void Enable();
    /// Closes accelerometers that went away and opens ones that came; once a frame.
    void Refresh();
    void Handle(const SDL_SensorEvent& event);
    std::optional<float> Tilt() const { return m_tilt; }

private:
    bool m_enabled = false;
    std::vector<SDL_Sensor*> m_open;
    std::optional<float> m_tilt;
    SDL_SensorID m_source = -1; ///< the sensor the tilt came from
};

} // namespace citybus
