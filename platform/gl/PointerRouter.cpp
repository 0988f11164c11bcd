/*
 * Turns window events into game input, with one Track per pointer remembering what its press began
 * on. Refresh() re-reads the layout and the ads, and the event methods test against that snapshot,
 * so it has to run before a frame's events. Down() decides whether the press belongs to an ad's
 * close button, a scrollbar or a button; Move() continues it and Up() completes it. Ads are
 * checked before buttons throughout, and a completed click is queued on the Application by object
 * path.
 */
#include "platform/gl/PointerRouter.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/ads/AdPlatform.h"
#include "platform/gl/AdLayout.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Scrollbar.h"

#include <algorithm>

namespace citybus {

void PointerRouter::Refresh(const CanvasScale& scale) {
    m_layout.Collect(m_app->GetScene(), scale);
    m_ads.clear();
    // Ads are only on screen once the game has asked for the ad platform.
    if (m_app->HasSlot<AdPlatform>()) m_ads = AdPlatform::Of(*m_app).Network().OnScreen();
    const Pointer& mouse = m_app->GetInput().GetPointer(0);
    if (!mouse.present) return;
    // Widgets may have moved under a resting mouse.
    const glm::vec2 window(mouse.x * scale.ScaleX(), scale.WindowHeight() - mouse.y * scale.ScaleY());
    m_hovered = OverAnyAd(window) ? nullptr : m_layout.ButtonAt({mouse.x, mouse.y});
}

void PointerRouter::WritePointer(std::size_t pointer, const glm::vec2& window, bool held, bool present) {
    const glm::vec2 canvas = m_layout.Scale().ToCanvas(window);
    m_app->GetInput().SetPointer(pointer, Pointer{present, held, canvas.x, canvas.y});
}

const AdOverlay* PointerRouter::FullScreenAd() const {
    // The result points into m_ads, so it is valid only until the next Refresh().
    for (const AdOverlay& ad : m_ads)
        if (ad.kind != AdOverlay::Kind::Banner) return &ad;
    return nullptr;
}

bool PointerRouter::OverAnyAd(const glm::vec2& window) const {
    if (FullScreenAd()) return true;
    return std::any_of(m_ads.begin(), m_ads.end(),
                       [&](const AdOverlay& ad) { return AdLayout::Contains(ad.rect, window); });
}

void PointerRouter::Move(std::size_t pointer, const glm::vec2& window) {
    if (pointer >= m_tracks.size()) return;
    Track& track = m_tracks[pointer];
    WritePointer(pointer, window, m_app->GetInput().GetPointer(pointer).held, true);
    const glm::vec2 canvas = m_layout.Scale().ToCanvas(window);
    const bool blocked = OverAnyAd(window);
    // Only pointer 0, the mouse, has a hover state.
    if (pointer == 0) m_hovered = blocked ? nullptr : m_layout.ButtonAt(canvas);
    if (track.dragging) Drag(track, canvas);
    // Recomputed on each move, so sliding off the button releases its pressed look and sliding
    // back restores it.
    if (Button* pressed = track.pressed.Get()) track.over = !blocked && m_layout.ButtonAt(canvas) == pressed;
}

void PointerRouter::Down(std::size_t pointer, const glm::vec2& window) {
    if (pointer >= m_tracks.size()) return;
    WritePointer(pointer, window, true, true);
    Track& track = m_tracks[pointer];
    track = Track{};
    // This must come before the OverAnyAd() test, which is also true for a full-screen ad and
    // would return before the close button was noted.
    if (const AdOverlay* ad = FullScreenAd()) {
        track.adClose = AdLayout::Contains(AdLayout::CloseButton(*ad), window);
        return;
    }
    if (OverAnyAd(window)) return;
    const glm::vec2 canvas = m_layout.Scale().ToCanvas(window);
    const Widget* target = m_layout.TargetAt(canvas);
    if (target && target->scrollbar) {
        // The bar's rectangle is copied, so the drag goes on without the layout, even when the
        // pointer leaves the bar. The Drag() call below moves the value to the pressed spot at
        // once.
        track.dragging = target->scrollbar;
        track.dragMin = target->canvasMin;
        track.dragMax = target->canvasMax;
        Drag(track, canvas);
        return;
    }
    if (Button* button = m_layout.ButtonAt(canvas)) {
        track.pressed = button;
        track.over = true;
    }
}

void PointerRouter::Up(std::size_t pointer, const glm::vec2& window) {
    if (pointer >= m_tracks.size()) return;
    // A finger that lifts is gone; the mouse stays over the window.
    WritePointer(pointer, window, false, pointer == 0);
    // The track is copied and cleared before anything acts on it, so the early returns below
    // cannot leave a stale press behind.
    Track track = m_tracks[pointer];
    m_tracks[pointer] = Track{};
    if (track.adClose) {
        const AdOverlay* ad = FullScreenAd();
        // Closing needs both the press and the release on the close button, so sliding off it
        // cancels.
        if (ad && AdLayout::Contains(AdLayout::CloseButton(*ad), window))
            AdPlatform::Of(*m_app).Network().CloseFullScreen();
        return;
    }
    Button* pressed = track.pressed.Get();
    if (!pressed || OverAnyAd(window)) return;
    // Tests the release position afresh instead of relying on `over`, which dates from the last
    // Down() or Move().
    if (m_layout.ButtonAt(m_layout.Scale().ToCanvas(window)) == pressed) Press(*pressed);
}

void PointerRouter::Press(Button& button) {
    const std::string path = button.GetGameObject().Path();
    // Presses travel by path; a sibling of the same name earlier in the scene would take this one's.
    GameObject* named = m_app->GetScene().FindByPath(path);
    if (!named || named->GetComponent<Button>() != &button) {
        m_app->GetLog().Error("click: " + path + " also names an earlier object; the click is dropped");
        return;
    }
    m_app->QueueButtonPress(path);
}

void PointerRouter::Leave(std::size_t pointer) {
    if (pointer >= m_tracks.size()) return;
    Pointer left = m_app->GetInput().GetPointer(pointer);
    // Only `present` changes. The held state and the track stay, so a press can still finish as a
    // click after the pointer comes back.
    left.present = false;
    m_app->GetInput().SetPointer(pointer, left);
    if (pointer == 0) m_hovered = nullptr;
}

void PointerRouter::CancelAll() {
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        // With an empty track, a later Up() for this pointer finds no press and clicks nothing.
        m_tracks[i] = Track{};
        Pointer lifted = m_app->GetInput().GetPointer(i);
        lifted.held = false;
        lifted.present = lifted.present && i == 0;
        m_app->GetInput().SetPointer(i, lifted);
    }
    m_hovered = nullptr;
}

bool PointerRouter::IsPressed(const Button& button) const {
    return std::any_of(m_tracks.begin(), m_tracks.end(),
                       [&](const Track& track) { return track.over && track.pressed.Get() == &button; });
}

void PointerRouter::Drag(Track& track, const glm::vec2& canvas) {
    Scrollbar* scrollbar = track.dragging.Get();
    if (!scrollbar) return;
    const glm::vec2 size = track.dragMax - track.dragMin;
    // A tall scrollbar runs bottom (0) to top (1); a wide one left (0) to right (1).
    const float value = size.y > size.x ? (canvas.y - track.dragMin.y) / std::max(size.y, 1.0f)
                                        : (canvas.x - track.dragMin.x) / std::max(size.x, 1.0f);
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // SetValue() is skipped when the value is unchanged, as when the pointer moves only across the
    // bar or beyond its end.
    if (clamped != scrollbar->value) scrollbar->SetValue(clamped);
}

} // namespace citybus
