#pragma once

#include <SDL.h>
#include <vector>

namespace citybus {

class Input;

/// The connected game controllers, opened and closed as they come and go. Input shows the one
/// used last; when it goes, its sticks and buttons read as released.
class SdlGamepads {
public:
    explicit SdlGamepads(Input& input) : m_input(&input) {}
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    void Enable();
    /// Takes controller events; true when the event was one.
    bool Handle(const SDL_Event& event);

private:
    void Release();

    Input* m_input;
    bool m_enabled = false;
    std::vector<SDL_GameController*> m_open;
    SDL_JoystickID m_active = -1;
};

} // namespace citybus
