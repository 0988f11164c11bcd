#pragma once

#include <chrono>
#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace citybus {

class Input;
class KeyBindings;
class Logger;
class SdlWindow;

/// A mouse or finger event in back-buffer pixels, origin upper left, for the widget layer.
struct PointerEvent {
    enum class Type { Move, Down, Up, Leave };
    Type type = Type::Move;
    std::size_t pointer = 0; ///< 0 is the mouse, 1.. fingers (Input's pointer slots)
    glm::vec2 position{0.0f};
};

/// What one frame's window events asked for beyond what went straight into Input.
struct WindowEvents {
    bool quit = false;
    bool toggleFullscreen = false; ///< F11
    bool screenshot = false;       ///< F12
    bool redraw = false;           ///< exposed or resized: the picture must be drawn again
    bool activity = false;         ///< any key, pointer or gamepad input
    std::optional<bool> focus;     ///< the focus changed to this during the frame
    std::vector<PointerEvent> pointers;
};

/// Reads SDL's event queue into Input: keys by what they do (the bindings: by default arrows and
/// WASD drive, Space brakes, H horn, C camera, R reset; Escape and Android's back are the back key; arrows
/// and Enter also move through menus), game controllers with
/// hot-plug, the tilt of an accelerometer (the pad in use's, else the device's), and pointer
/// events for the widget layer. Losing focus lets go of every key.
class SdlInput {
public:
    SdlInput(Input& input, const SdlWindow& window);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Drains the queue.
    WindowEvents Poll();
    /// Returns once an event is queued (left for Poll) or `longest` has passed, whichever comes
    /// first: an idle loop sleeps and still answers a key or a click at once.
    void WaitForEvent(std::chrono::milliseconds longest);
    /// Starts the game controller and sensor subsystems; left until after the first frame, as they
    /// scan devices. Mappings are added from each of `mappingFiles` that exists.
    void EnableGamepads(const std::vector<std::string>& mappingFiles, Logger& log);
    /// Which keys do what from now on (keys held stay held if still bound).
    void SetBindings(const KeyBindings& bindings);

    /// Queues a real SDL mouse press and release at a back-buffer pixel (tests, demos).
    void PushClick(const glm::vec2& windowPoint);
    /// Queues a key press or release by SDL key name ("Up", "W", "Escape", …); false when unknown.
    bool PushKey(std::string_view keyName, bool down);
    /// Queues an accelerometer reading in m/s², from the device or from the pad with joystick id
    /// `pad` (tests: no machine here has an accelerometer).
    void PushAccelerometer(const glm::vec3& reading, std::optional<int> pad = std::nullopt);
    /// Plugs in a virtual game controller once gamepads are enabled (tests); its joystick id, or -1
    /// when SDL cannot make one. Its arrival and removal reach Poll like a real pad's.
    int PlugVirtualGamepad();
    void UnplugVirtualGamepad(int pad);
    /// Queues a controller button event from the pad with joystick id `pad`, by SDL's button name
    /// ("a", "b", "dpup", …); false when the name is unknown.
    bool PushGamepadButton(int pad, std::string_view buttonName, bool down);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace citybus
