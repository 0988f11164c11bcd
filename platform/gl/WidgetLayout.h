#pragma once

#include "platform/gl/CanvasScale.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace citybus {

class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Scrollbar;
class Text;

/// One widget on screen this frame. Pointers are valid until the scene next changes.
struct Widget {
    GameObject* object = nullptr;
    const RectTransform* rect = nullptr;
    const Image* image = nullptr;   ///< enabled, or null
    const Text* text = nullptr;     ///< enabled, or null
    Button* button = nullptr;       ///< enabled, or null
    Scrollbar* scrollbar = nullptr; ///< enabled, or null
    glm::vec2 canvasMin{0.0f};
    glm::vec2 canvasMax{0.0f};
    glm::vec4 window{0.0f}; ///< x, y, width, height in window pixels, origin upper left

    bool Contains(const glm::vec2& canvas) const {
        return canvas.x >= canvasMin.x && canvas.x <= canvasMax.x && canvas.y >= canvasMin.y &&
               canvas.y <= canvasMax.y;
    }
    /// Takes clicks and hides what is under it: a visible image, a button or a scrollbar.
    bool BlocksPointer() const;
};

/// The scene's widgets in drawing order: objects with a RectTransform that are active in the
/// hierarchy, parents before children, roots and siblings in creation order. Later ones are on top.
class WidgetLayout {
public:
    void Collect(Scene& scene, const CanvasScale& scale);
    void Clear() { m_widgets.clear(); }
    const std::vector<Widget>& Widgets() const { return m_widgets; }
    const CanvasScale& Scale() const { return m_scale; }

    /// The top-most widget under the point that takes clicks, or null.
    const Widget* TargetAt(const glm::vec2& canvas) const;
    /// What a click at the point presses: the target's button or its nearest ancestor's, when that
    /// is active, enabled and interactable; null when there is none or something covers it.
    Button* ButtonAt(const glm::vec2& canvas) const;

private:
    void Add(GameObject& object, const RectTransform& rect);

    CanvasScale m_scale;
    std::vector<Widget> m_widgets;
};

} // namespace citybus
