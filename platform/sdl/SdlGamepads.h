#pragma once

#include <SDL.h>
#include <optional>
#include <string>
#include <vector>

namespace citybus {

class Input;
class Logger;

/// The connected game controllers, opened and closed as they come and go. Input shows the one
/// used last; when it goes, its sticks and buttons read as released. Pads with an accelerometer
/// have it switched on; the tilt of the pad in use is kept here for SdlInput to choose from.
class SdlGamepads {
public:
    explicit SdlGamepads(Input& input) : m_input(&input) {}
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Starts the controller subsystem, then adds the mappings of each file that exists (SDL's
    /// gamecontrollerdb.txt format).
    void Enable(const std::vector<std::string>& mappingFiles, Logger& log);
    /// Takes controller events; true when the event was one.
    bool Handle(const SDL_Event& event);
    /// The pad in use's tilt; unset when it has no accelerometer or has not reported yet.
    std::optional<float> Tilt() const { return m_tilt; }

private:
    void Release();

    Input* m_input;
    bool m_enabled = false;
    std::vector<SDL_GameController*> m_open;
    SDL_JoystickID m_active = -1;
    std::optional<float> m_tilt;
};

} // namespace citybus
