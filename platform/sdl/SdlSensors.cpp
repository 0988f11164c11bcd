/*
 * Keeps the open accelerometers in step with the ones SDL lists and turns the newest reading into
 * one steering tilt. Refresh does nothing until Enable has started the subsystem. All sensors
 * share that tilt, so whichever reported last sets it.
 */
#include "platform/sdl/SdlSensors.h"

#include "platform/AccelerometerTilt.h"

#include <algorithm>

namespace citybus {

SdlSensors::~SdlSensors() {
    for (SDL_Sensor* sensor : m_open)
        SDL_SensorClose(sensor);
    if (m_enabled) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void SdlSensors::Enable() {
    if (m_enabled) return;
    m_enabled = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    Refresh();
}

void SdlSensors::Refresh() {
    if (!m_enabled) return;
    // Open the accelerometers that came, then close the ones no longer listed.
    std::vector<SDL_SensorID> present;
    for (int index = 0; index < SDL_NumSensors(); ++index) {
        if (SDL_SensorGetDeviceType(index) != SDL_SENSOR_ACCEL) continue;
        // An index is just a place in the current list and can shift; the instance id stays with
        // the sensor.
        const SDL_SensorID id = SDL_SensorGetDeviceInstanceID(index);
        present.push_back(id);
        if (!SDL_SensorFromInstanceID(id))
            if (SDL_Sensor* sensor = SDL_SensorOpen(index)) m_open.push_back(sensor);
    }
    std::erase_if(m_open, [&](SDL_Sensor* sensor) {
        const SDL_SensorID id = SDL_SensorGetInstanceID(sensor);
        if (std::find(present.begin(), present.end(), id) != present.end()) return false;
        SDL_SensorClose(sensor);
        // Losing a different accelerometer leaves the tilt alone.
        if (id == m_source) m_tilt.reset();
        return true;
    });
}

void SdlSensors::Handle(const SDL_SensorEvent& event) {
    // Only accelerometers are opened, so every update is one.
    m_tilt = AccelerometerTilt({event.data[0], event.data[1], event.data[2]});
    m_source = event.which;
}

} // namespace citybus
