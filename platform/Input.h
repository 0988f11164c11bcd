#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace citybus {

/// The keys the game reads, by what they do; a frontend maps physical keys onto them (arrows
/// and WASD onto the four directions, Space onto Brake, H onto Horn, C onto Camera, R onto Reset).
enum class Key { Up, Down, Left, Right, Brake, Horn, Camera, Reset, Count };

/// What moves through menus: arrows, D-pad and the left stick move the focus; Enter and the pad's
/// A press the focused button; the pad's B goes back in a menu (it brakes while driving). Escape
/// and the pad's Back are the back key itself.
enum class MenuCommand { Up, Down, Left, Right, Confirm, Back, Count };

/// Sticks run −1..1 with right and up positive; triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadButton {
    South, ///< A on most pads
    East,  ///< B
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

/// A mouse or a finger on the screen, in canvas pixels (the 1280×720 reference, origin lower left).
struct Pointer {
    bool present = false; ///< the mouse is over the window, or the finger is down
    bool held = false;    ///< button or finger down
    float x = 0.0f;
    float y = 0.0f;
};

/// Per-frame input edges and screen facts. Frontends report presses between frames; the frame's
/// input phase latches them so every component sees the same edge for the whole frame.
class Input {
public:
    static constexpr std::size_t kMaxPointers = 5; ///< the mouse, then up to four fingers

    bool GetBackKeyDown() const { return m_backKeyDown; }
    void PressBackKey() { m_backPending = true; }

    int GetScreenWidth() const { return m_screenWidth; }
    int GetScreenHeight() const { return m_screenHeight; }
    void SetScreenSize(int width, int height) {
        m_screenWidth = width;
        m_screenHeight = height;
    }

    bool GetKeepScreenAwake() const { return m_keepAwake; }
    void SetKeepScreenAwake(bool keepAwake) { m_keepAwake = keepAwake; }

    /// Held now.
    bool GetKey(Key key) const { return m_keys[Index(key)].held; }
    /// Went down during the frame (a press and release between two frames still counts).
    bool GetKeyDown(Key key) const { return m_keys[Index(key)].down; }
    void SetKey(Key key, bool held) { m_keys[Index(key)].Set(held); }

    /// Of full stick travel, 0..0.5; a stick resting inside it reads 0 (worn sticks rest off centre).
    float GetStickDeadZone() const { return m_deadZone; }
    void SetStickDeadZone(float deadZone) {
        m_deadZone = deadZone < 0.0f ? 0.0f : deadZone > 0.5f ? 0.5f : deadZone;
    }

    bool HasGamepad() const { return m_gamepadConnected; }
    void SetGamepadConnected(bool connected) { m_gamepadConnected = connected; }
    float GetAxis(GamepadAxis axis) const { return m_axes[Index(axis)]; }
    void SetAxis(GamepadAxis axis, float value) { m_axes[Index(axis)] = value; }
    bool GetGamepadButton(GamepadButton button) const { return m_buttons[Index(button)].held; }
    bool GetGamepadButtonDown(GamepadButton button) const { return m_buttons[Index(button)].down; }
    void SetGamepadButton(GamepadButton button, bool held) { m_buttons[Index(button)].Set(held); }

    /// Went down this frame (latched like keys); frontends report them whatever the bindings.
    bool GetMenuCommandDown(MenuCommand command) const { return m_menu[Index(command)].down; }
    void SetMenuCommand(MenuCommand command, bool held) { m_menu[Index(command)].Set(held); }

    /// The first physical key (a KeyCode, see KeyBindings.h) pressed during the frame, 0 when none;
    /// the settings screen rebinds with it.
    int GetPhysicalKeyDown() const { return m_physicalDown; }
    void PressPhysicalKey(int code) {
        if (m_physicalPending == 0) m_physicalPending = code;
    }

    /// How far the device (or the pad in use) is tilted like a steering wheel, −1 full left .. 1
    /// full right; unset when there is no accelerometer.
    std::optional<float> GetTilt() const { return m_tilt; }
    void SetTilt(std::optional<float> tilt) { m_tilt = tilt; }

    /// Index 0 is the mouse, then fingers, each in the first slot free when it touched; past the
    /// last slot, a pointer that is never present.
    const Pointer& GetPointer(std::size_t index) const {
        static const Pointer kAbsent{};
        return index < kMaxPointers ? m_pointers[index] : kAbsent;
    }
    void SetPointer(std::size_t index, const Pointer& pointer) {
        if (index < kMaxPointers) m_pointers[index] = pointer;
    }

    /// Whether the window has the keyboard focus (always true headless).
    bool HasFocus() const { return m_focused; }
    void SetFocus(bool focused) { m_focused = focused; }

    void LatchEdges() {
        m_backKeyDown = m_backPending;
        m_backPending = false;
        m_physicalDown = m_physicalPending;
        m_physicalPending = 0;
        for (Held& command : m_menu)
            command.Latch();
        for (Held& key : m_keys)
            key.Latch();
        for (Held& button : m_buttons)
            button.Latch();
    }
    void ClearEdges() {
        m_backKeyDown = false;
        m_physicalDown = 0;
        for (Held& command : m_menu)
            command.down = false;
        for (Held& key : m_keys)
            key.down = false;
        for (Held& button : m_buttons)
            button.down = false;
    }

private:
    struct Held {
        bool held = false;
        bool pending = false; ///< went down since the last latch
        bool down = false;    ///< latched edge for this frame
        void Set(bool now) {
            if (now && !held) pending = true;
            held = now;
        }
        void Latch() {
            down = pending;
            pending = false;
        }
    };
    template <class E> static std::size_t Index(E value) { return static_cast<std::size_t>(value); }

    bool m_backKeyDown = false;
    bool m_backPending = false;
    bool m_keepAwake = false;
    bool m_focused = true;
    bool m_gamepadConnected = false;
    float m_deadZone = 0.12f;
    int m_screenWidth = 1280;
    int m_screenHeight = 720;
    std::array<Held, static_cast<std::size_t>(Key::Count)> m_keys{};
    std::array<Held, static_cast<std::size_t>(GamepadButton::Count)> m_buttons{};
    std::array<Held, static_cast<std::size_t>(MenuCommand::Count)> m_menu{};
    int m_physicalDown = 0;
    int m_physicalPending = 0;
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> m_axes{};
    std::optional<float> m_tilt;
    std::array<Pointer, kMaxPointers> m_pointers{};
};

} // namespace citybus
