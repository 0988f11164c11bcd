/*
 * Drains SDL's event queue in Poll, turning it into WindowEvents for the caller and into key,
 * menu, tilt and focus state in Input. Sensor and controller events go to their own handlers
 * first; the switch in Poll takes the rest. The Push methods queue made-up events in SDL, so they
 * show no effect until the next Poll and then take the path of real input. Pointer slot 0 is the
 * mouse, slots from 1 up are fingers, and positions are in drawable pixels.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/Input.h"
#include "platform/KeyBindings.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlSensors.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <array>
#include <string>
#include <thread>

namespace citybus {

namespace {

/// The menu command a key gives, whatever the driving bindings: arrows and Enter.
MenuCommand MenuCommandOf(SDL_Scancode scancode) {
    // Count stands for no command. A key listed here may be bound to a driving action as well;
    // OnKey serves both.
    switch (scancode) {
    case SDL_SCANCODE_UP: return MenuCommand::Up;
    case SDL_SCANCODE_DOWN: return MenuCommand::Down;
    case SDL_SCANCODE_LEFT: return MenuCommand::Left;
    case SDL_SCANCODE_RIGHT: return MenuCommand::Right;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return MenuCommand::Confirm;
    default: return MenuCommand::Count;
    }
}

} // namespace

// Input and the window are borrowed, so both must outlive this object.
struct SdlInput::Impl {
    Impl(Input& in, const SdlWindow& win) : input(&in), window(&win), gamepads(in) {}

    void OnKey(const SDL_KeyboardEvent& event, WindowEvents& events);
    void ReleaseKeys();
    glm::vec2 MousePixels(int x, int y) const;
    /// The pointer slot of a finger, taking a free one when it first touches; 0 when all are taken.
    std::size_t FingerSlot(SDL_FingerID finger, bool take);

    Input* input;
    const SdlWindow* window;
    SdlGamepads gamepads;
    SdlSensors sensors;
    void RefreshKeys();

    KeyBindings bindings = KeyBindings::Defaults();
    // Physical keys are kept apart from actions, so that the bindings can change while keys are
    // down.
    std::array<bool, SDL_NUM_SCANCODES> held{}; ///< by scancode
    // An entry counts only while fingerDown is true for its slot. Entry 0 stays unused because
    // slot 0 is the mouse.
    std::array<SDL_FingerID, Input::kMaxPointers> fingers{};
    std::array<bool, Input::kMaxPointers> fingerDown{};
};

SdlInput::SdlInput(Input& input, const SdlWindow& window) : m_impl(std::make_unique<Impl>(input, window)) {}
// Defined here because Impl is a complete type only in this file.
SdlInput::~SdlInput() = default;

void SdlInput::EnableGamepads(const std::vector<std::string>& mappingFiles, Logger& log) {
    m_impl->gamepads.Enable(mappingFiles, log);
    m_impl->sensors.Enable();
}

// SDL gives mouse positions in window points, which differ from pixels on high-density screens.
// With 800 points across 1600 pixels, x = 100 becomes 200. A window of size zero uses a scale of 1
// instead of dividing by zero.
glm::vec2 SdlInput::Impl::MousePixels(int x, int y) const {
    const SdlWindow::Size points = window->WindowSize();
    const SdlWindow::Size pixels = window->DrawableSize();
    const float sx =
        points.width > 0 ? static_cast<float>(pixels.width) / static_cast<float>(points.width) : 1.0f;
    const float sy =
        points.height > 0 ? static_cast<float>(pixels.height) / static_cast<float>(points.height) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

// Looks for the finger's present slot first, so one finger never holds two. A new finger takes the
// lowest free slot: with slots 1 and 2 in use, lifting the first finger gives slot 1 to the next
// touch.
std::size_t SdlInput::Impl::FingerSlot(SDL_FingerID finger, bool take) {
    for (std::size_t slot = 1; slot < fingers.size(); ++slot)
        if (fingerDown[slot] && fingers[slot] == finger) return slot;
    if (!take) return 0;
    for (std::size_t slot = 1; slot < fingers.size(); ++slot)
        if (!fingerDown[slot]) {
            fingerDown[slot] = true;
            fingers[slot] = finger;
            return slot;
        }
    return 0;
}

void SdlInput::Impl::RefreshKeys() {
    // A key bound twice over (W and Up) stays held until both are up.
    for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k) {
        const Key action = static_cast<Key>(k);
        bool any = false;
        for (int slot = 0; slot < KeyBindings::kSlots; ++slot) {
            const KeyCode code = bindings.Get(action, slot);
            // Codes of 0 or less and codes past the table count as not held, which keeps the index
            // in range.
            any = any || (code > 0 && code < SDL_NUM_SCANCODES && held[static_cast<std::size_t>(code)]);
        }
        input->SetKey(action, any);
    }
}

// Updates the held keys and the actions derived from them on every event, then runs the one-time
// effects of a fresh press.
void SdlInput::Impl::OnKey(const SDL_KeyboardEvent& event, WindowEvents& events) {
    const bool down = event.type == SDL_KEYDOWN;
    events.activity = true;
    const SDL_Scancode scancode = event.keysym.scancode;
    if (scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES) held[scancode] = down;
    RefreshKeys();
    if (const MenuCommand command = MenuCommandOf(scancode); command != MenuCommand::Count)
        input->SetMenuCommand(command, down);
    // Releases and auto-repeats stop here, so holding F11 asks for full screen once and not over
    // and over.
    if (!down || event.repeat) return;
    // Passes on the raw scancode whatever it is bound to.
    input->PressPhysicalKey(static_cast<int>(scancode));
    switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
    // The back button of Android devices arrives as this key and acts like Escape.
    case SDL_SCANCODE_AC_BACK: input->PressBackKey(); break;
    case SDL_SCANCODE_F11: events.toggleFullscreen = true; break;
    case SDL_SCANCODE_F12: events.screenshot = true; break;
    default: break;
    }
}

// Clearing the table is not enough: RefreshKeys has to carry the releases over to Input. Pad axes
// and buttons are not touched.
void SdlInput::Impl::ReleaseKeys() {
    held.fill(false);
    RefreshKeys();
    for (int command = 0; command < static_cast<int>(MenuCommand::Count); ++command)
        input->SetMenuCommand(static_cast<MenuCommand>(command), false);
}

void SdlInput::SetBindings(const KeyBindings& bindings) {
    // Passing the same bindings again costs only this comparison.
    if (bindings == m_impl->bindings) return;
    m_impl->bindings = bindings;
    // Keys already down take on their new actions at once, without waiting for the next key event.
    m_impl->RefreshKeys();
}

// Sleeps until an event arrives or the time is up; zero or less returns at once. The null event
// pointer leaves the event in the queue for Poll to read.
void SdlInput::WaitForEvent(std::chrono::milliseconds longest) {
    if (longest.count() <= 0) return;
    // With a joystick or a sensor open SDL waits by polling every millisecond, and a sensor
    // reports all the time: a plain sleep costs less there.
    const bool polled = (SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_NumJoysticks() > 0) ||
                        (SDL_WasInit(SDL_INIT_SENSOR) && SDL_NumSensors() > 0);
    // This sleep does not end early, so input may wait for the whole of `longest`.
    if (polled)
        std::this_thread::sleep_for(longest);
    else
        SDL_WaitEventTimeout(nullptr, static_cast<int>(longest.count()));
}

WindowEvents SdlInput::Poll() {
    Impl& impl = *m_impl;
    WindowEvents events;
    SDL_Event event;
    // Every pointer event also counts as activity, even the pointer leaving the window.
    const auto pointer = [&](PointerEvent::Type type, std::size_t slot, glm::vec2 position) {
        events.pointers.push_back({type, slot, position});
        events.activity = true;
    };
    // SDL gives touches as fractions of the window: 0.5 on a drawable 1280 pixels wide is x = 640.
    const auto finger = [&](const SDL_TouchFingerEvent& touch) {
        const SdlWindow::Size size = impl.window->DrawableSize();
        return glm::vec2(touch.x * static_cast<float>(size.width), touch.y * static_cast<float>(size.height));
    };
    while (SDL_PollEvent(&event)) {
        // Accelerometers report all the time, even at rest: not a sign that anyone is playing.
        if (event.type == SDL_SENSORUPDATE) {
            impl.sensors.Handle(event.sensor);
            continue;
        }
        if (impl.gamepads.Handle(event)) {
            // Keeps activity noted earlier in this poll; a pad's accelerometer reports add none,
            // like those of the device above.
            events.activity = events.activity || event.type != SDL_CONTROLLERSENSORUPDATE;
            continue;
        }
        switch (event.type) {
        case SDL_QUIT: events.quit = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: impl.OnKey(event.key, events); break;
        case SDL_MOUSEMOTION:
            // Touches also arrive as mouse events; the finger events carry them.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer(PointerEvent::Type::Move, 0, impl.MousePixels(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Drops the mouse copies of touches, which would double the finger events, and the
            // other mouse buttons.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            pointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0,
                    impl.MousePixels(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN:
            // Slot 0 means none was free. That finger is then ignored until it lifts and touches
            // again, since motion and lifting do not take a slot.
            if (std::size_t slot = impl.FingerSlot(event.tfinger.fingerId, true))
                pointer(PointerEvent::Type::Down, slot, finger(event.tfinger));
            break;
        case SDL_FINGERMOTION:
            if (std::size_t slot = impl.FingerSlot(event.tfinger.fingerId, false))
                pointer(PointerEvent::Type::Move, slot, finger(event.tfinger));
            break;
        case SDL_FINGERUP:
            if (std::size_t slot = impl.FingerSlot(event.tfinger.fingerId, false)) {
                pointer(PointerEvent::Type::Up, slot, finger(event.tfinger));
                // Frees the slot for the next touch; the old finger ID left in it no longer
                // matches.
                impl.fingerDown[slot] = false;
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: events.redraw = true; break;
            // SDL gives no position with this event, so zero is only a filler.
            case SDL_WINDOWEVENT_LEAVE: pointer(PointerEvent::Type::Leave, 0, glm::vec2(0.0f)); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                events.focus = true;
                impl.input->SetFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Keys let go while another window has the keyboard would stay down for ever.
                impl.ReleaseKeys();
                events.focus = false;
                impl.input->SetFocus(false);
                break;
            default: break;
            }
            break;
        default: break;
        }
    }
    // Comes after the loop, so the tilt handed to Input takes in the readings that have just
    // arrived.
    impl.sensors.Refresh();
    // Someone holding a pad steers with it, whatever the device it is plugged into reads.
    impl.input->SetTilt(impl.gamepads.Tilt() ? impl.gamepads.Tilt() : impl.sensors.Tilt());
    return events;
}

// Queues a move, a press and a release of the left button at a drawable pixel. The position is
// turned back into window points, the reverse of MousePixels, and cut to whole numbers: at two
// pixels per point, pixel 201 becomes point 100, which Poll reads as pixel 200.
void SdlInput::PushClick(const glm::vec2& pixel) {
    const SdlWindow::Size points = m_impl->window->WindowSize();
    const SdlWindow::Size pixels = m_impl->window->DrawableSize();
    const int x =
        pixels.width > 0
            ? static_cast<int>(pixel.x * static_cast<float>(points.width) / static_cast<float>(pixels.width))
            : 0;
    const int y = pixels.height > 0 ? static_cast<int>(pixel.y * static_cast<float>(points.height) /
                                                       static_cast<float>(pixels.height))
                                    : 0;
    // The move goes first, so the pointer is already at the spot when the press arrives. The
    // zeroed `which` differs from SDL's touch mouse, so Poll does not drop these events.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = m_impl->window->Id();
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event button{};
        button.type = type;
        button.button.windowID = m_impl->window->Id();
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        button.button.clicks = 1;
        button.button.x = x;
        button.button.y = y;
        SDL_PushEvent(&button);
    }
}

// Takes SDL's key names, such as "Return". False means that the name is unknown or that SDL did
// not queue the event. A key pushed down stays held until its release is pushed or the window
// loses focus.
bool SdlInput::PushKey(std::string_view keyName, bool down) {
    const SDL_Scancode scancode = SDL_GetScancodeFromName(std::string(keyName).c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = m_impl->window->Id();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    return SDL_PushEvent(&event) == 1;
}

// With a pad, the reading counts only if that pad is the active one; without, it goes the way of
// the device's own sensor.
void SdlInput::PushAccelerometer(const glm::vec3& reading, std::optional<int> pad) {
    SDL_Event event{};
    if (pad) {
        event.type = SDL_CONTROLLERSENSORUPDATE;
        event.csensor.which = *pad;
        event.csensor.sensor = SDL_SENSOR_ACCEL;
        event.csensor.data[0] = reading.x;
        event.csensor.data[1] = reading.y;
        event.csensor.data[2] = reading.z;
    } else {
        event.type = SDL_SENSORUPDATE;
        event.sensor.which = -1; // no opened sensor in particular
        event.sensor.data[0] = reading.x;
        event.sensor.data[1] = reading.y;
        event.sensor.data[2] = reading.z;
    }
    SDL_PushEvent(&event);
}

// Returns the instance ID, or -1 on failure. The index from the attach call can shift as devices
// come and go, while the ID stays and is what controller events carry.
int SdlInput::PlugVirtualGamepad() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    return index < 0 ? -1 : SDL_JoystickGetDeviceInstanceID(index);
}

// Takes SDL's button names, such as "a"; an unknown one gives false. As with a real pad, a press
// makes this pad the active one.
bool SdlInput::PushGamepadButton(int pad, std::string_view buttonName, bool down) {
    const SDL_GameControllerButton button =
        SDL_GameControllerGetButtonFromString(std::string(buttonName).c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return false;
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = pad;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return SDL_PushEvent(&event) == 1;
}

// Finds the current index by the ID, because it may have changed since the pad was plugged in.
// Real devices are skipped, and an unknown ID does nothing.
void SdlInput::UnplugVirtualGamepad(int pad) {
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_JoystickGetDeviceInstanceID(index) == pad && SDL_JoystickIsVirtual(index)) {
            SDL_JoystickDetachVirtual(index);
            // Detaching changes the device list, so the loop must not go on.
            return;
        }
}

} // namespace citybus
