/*
 * Turns SDL controller events into axis, button and menu state in Input. All opened pads are kept
 * in m_open, but only the one in m_active feeds Input. Another pad takes over when one of its
 * buttons is pressed or an axis leaves the dead zone, and Release first clears what the previous
 * pad had set. Enable starts the SDL subsystem that reports the pads; Handle does the rest, event
 * by event.
 */
#include "platform/sdl/SdlGamepads.h"

#include "platform/Logger.h"

#include "platform/AccelerometerTilt.h"
#include "platform/Input.h"

#include <algorithm>
#include <cmath>

namespace citybus {

namespace {

/// Of full stick travel: past it the stick moves the menu focus.
constexpr float kMenuStickThreshold = 0.5f;

struct AxisMap {
    SDL_GameControllerAxis sdl;
    GamepadAxis axis;
    float sign; ///< SDL's stick y grows downwards; ours grows up
};
// Handle looks axes up here and Release walks the same table, so an axis added here is also reset
// when the pad changes.
constexpr AxisMap kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, GamepadAxis::LeftX, 1.0f},
    {SDL_CONTROLLER_AXIS_LEFTY, GamepadAxis::LeftY, -1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTX, GamepadAxis::RightX, 1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTY, GamepadAxis::RightY, -1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadAxis::LeftTrigger, 1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadAxis::RightTrigger, 1.0f},
};

struct ButtonMap {
    SDL_GameControllerButton sdl;
    GamepadButton button;
};
// Buttons are mapped by position: SDL's A is the lower one, South. A button missing here sets
// nothing in Input, but pressing it still makes its pad the active one.
constexpr ButtonMap kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::South},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::East},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight},
};

// Maps a raw reading to -1..1, or 0 inside the dead zone, which must be below 1. With a dead zone
// of 0.2, a value of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and full travel still gives 1. The clamp
// is for -32768, which would come out just below -1.
float AxisValue(Sint16 raw, float sign, float deadZone) {
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f) * sign;
    if (std::abs(value) < deadZone) return 0.0f;
    // Rescale so the output still starts at 0 just outside the dead zone.
    return std::copysign((std::abs(value) - deadZone) / (1.0f - deadZone), value);
}

/// The menu command a pad button moves with, or Count.
MenuCommand MenuCommandOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return MenuCommand::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return MenuCommand::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return MenuCommand::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return MenuCommand::Right;
    case SDL_CONTROLLER_BUTTON_A: return MenuCommand::Confirm;
    case SDL_CONTROLLER_BUTTON_B: return MenuCommand::Back;
    default: return MenuCommand::Count;
    }
}

} // namespace

// Pads are closed while the subsystem is still up. It is quit only if Enable started it, which
// keeps SDL's count of users balanced.
SdlGamepads::~SdlGamepads() {
    for (SDL_GameController* controller : m_open)
        SDL_GameControllerClose(controller);
    if (m_enabled) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::Enable(const std::vector<std::string>& mappingFiles, Logger& log) {
    // A second call does nothing, but after a failed start m_enabled is still false and a later
    // call tries again.
    if (m_enabled) return;
    // Controllers already plugged in arrive as "added" events, like later ones. SDL reads
    // SDL_GAMECONTROLLERCONFIG itself here.
    m_enabled = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_enabled) return;
    for (const std::string& file : mappingFiles) {
        // Opening the file first tells a missing file from an unreadable one; SDL's loader reports
        // both as the same error.
        SDL_RWops* probe = SDL_RWFromFile(file.c_str(), "rb");
        if (!probe) continue; // a missing file is the usual case, not an error
        SDL_RWclose(probe);
        const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
        if (added < 0)
            log.Warning("gamepad: cannot read mappings from " + file + " (" + SDL_GetError() + ")");
        else
            log.Info("gamepad: " + std::to_string(added) + " mappings from " + file);
    }
}

// Puts axes, buttons and menu commands back to rest. Without this a button held during a change of
// pad would stay down, since Handle ignores the release from a pad that is no longer active.
void SdlGamepads::Release() {
    for (const AxisMap& map : kAxes)
        m_input->SetAxis(map.axis, 0.0f);
    for (const ButtonMap& map : kButtons)
        m_input->SetGamepadButton(map.button, false);
    for (int command = 0; command < static_cast<int>(MenuCommand::Count); ++command)
        m_input->SetMenuCommand(static_cast<MenuCommand>(command), false);
    // The old pad's angle must not steer on; the tilt stays unset until the active pad reports.
    m_tilt.reset();
}

bool SdlGamepads::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // In an "added" event `which` is a device index, while the other controller events carry
        // an instance ID. That is why the ID is asked from the opened controller below.
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
            m_open.push_back(controller);
            if (SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL))
                SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE);
            // The first pad becomes active at once, without being touched; later ones wait for
            // input.
            if (m_active < 0) m_active = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            m_input->SetGamepadConnected(true);
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        const SDL_JoystickID gone = event.cdevice.which;
        // The predicate closes the pad that went just before its pointer is dropped from the list.
        std::erase_if(m_open, [&](SDL_GameController* controller) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != gone) return false;
            SDL_GameControllerClose(controller);
            return true;
        });
        // If an idle pad goes, the active one keeps its state. Otherwise the longest connected of
        // the remaining pads takes over, or -1 marks that there is none.
        if (gone == m_active) {
            Release();
            m_active =
                m_open.empty() ? -1 : SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_open.front()));
        }
        m_input->SetGamepadConnected(!m_open.empty());
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        for (const AxisMap& map : kAxes)
            if (map.sdl == event.caxis.axis) {
                // The dead zone is applied before the pads are compared, so slight drift on an
                // idle pad reads as 0 and cannot take over.
                const float value = AxisValue(event.caxis.value, map.sign, m_input->GetStickDeadZone());
                // The pad someone touches becomes the one Input shows.
                if (value != 0.0f && event.caxis.which != m_active) {
                    Release();
                    m_active = event.caxis.which;
                }
                // Reached by an idle pad whose stick reads 0: it must not reset the axis of the
                // pad in use.
                if (event.caxis.which != m_active) continue;
                m_input->SetAxis(map.axis, value);
                if (map.axis == GamepadAxis::LeftX) {
                    // Both directions are set on every event, so a stick flicked from -0.8 to 0.8
                    // lets go of Left as it presses Right.
                    m_input->SetMenuCommand(MenuCommand::Left, value < -kMenuStickThreshold);
                    m_input->SetMenuCommand(MenuCommand::Right, value > kMenuStickThreshold);
                } else if (map.axis == GamepadAxis::LeftY) {
                    // The value is already flipped to grow upwards, so negative is Down.
                    m_input->SetMenuCommand(MenuCommand::Down, value < -kMenuStickThreshold);
                    m_input->SetMenuCommand(MenuCommand::Up, value > kMenuStickThreshold);
                }
            }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        // Only a press changes the active pad; a release from another pad is dropped below.
        if (down && event.cbutton.which != m_active) {
            Release();
            m_active = event.cbutton.which;
        }
        if (event.cbutton.which != m_active) return true;
        for (const ButtonMap& map : kButtons)
            if (map.sdl == event.cbutton.button) m_input->SetGamepadButton(map.button, down);
        // The D-pad, A and B act twice, as game buttons above and as menu commands here.
        if (const MenuCommand command = MenuCommandOf(event.cbutton.button); command != MenuCommand::Count)
            m_input->SetMenuCommand(command, down);
        // The pad's Back button is the game's back key, like Escape.
        if (down && event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) m_input->PressBackKey();
        return true;
    }
    // Reports from other sensors or idle pads count as handled too, so they go no further.
    case SDL_CONTROLLERSENSORUPDATE:
        // Pads lying about keep reporting; only the one in use steers.
        if (event.csensor.sensor == SDL_SENSOR_ACCEL && event.csensor.which == m_active)
            m_tilt = AccelerometerTilt({event.csensor.data[0], event.csensor.data[1], event.csensor.data[2]});
        return true;
    default: return false;
    }
}

} // namespace citybus
