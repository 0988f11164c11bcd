#pragma once

#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/gl/WidgetLayout.h"

#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <vector>

namespace citybus {

class Application;
class Button;
class Scrollbar;

/// Turns pointer events in window pixels into what the game sees: the Input pointers in canvas
/// pixels, hover and press states, button presses queued on the Application (a click is a press
/// and release on the same button), scrollbar drags, and the close button of full-screen ads.
/// Ads sit on top of every widget and swallow the pointer where they are.
class PointerRouter {
public:
    explicit PointerRouter(Application& app) : m_app(&app) {}

    /// Re-reads the widgets and ads on screen; call once a frame before that frame's events.
    void Refresh(const CanvasScale& scale);
    void Move(std::size_t pointer, const glm::vec2& window);
    void Down(std::size_t pointer, const glm::vec2& window);
    void Up(std::size_t pointer, const glm::vec2& window);
    /// The mouse left the window.
    void Leave(std::size_t pointer);
    /// Every pointer lifts without clicking (focus lost).
    void CancelAll();

    /// The button under the mouse, for drawing its hover state.
    const Button* Hovered() const { return m_hovered.Get(); }
    /// A button held down with the pointer still over it, for drawing its pressed state.
    bool IsPressed(const Button& button) const;
    const WidgetLayout& Layout() const { return m_layout; }

private:
    struct Track {
        Ref<Button> pressed;
        Ref<Scrollbar> dragging;
        glm::vec2 dragMin{0.0f}, dragMax{0.0f};
        bool adClose = false;
        bool over = false; ///< still over the pressed button
    };

    void WritePointer(std::size_t pointer, const glm::vec2& window, bool held, bool present);
    /// The full-screen ad, or null.
    const AdOverlay* FullScreenAd() const;
    bool OverAnyAd(const glm::vec2& window) const;
    void Drag(Track& track, const glm::vec2& canvas);
    void Press(Button& button);

    Application* m_app;
    WidgetLayout m_layout;
    std::vector<AdOverlay> m_ads;
    std::array<Track, Input::kMaxPointers> m_tracks{};
    Ref<Button> m_hovered;
};

} // namespace citybus
