#include "platform/gl/WidgetLayout.h"

#include "platform/Scene.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Scrollbar.h"
#include "platform/widgets/Text.h"

namespace citybus {

namespace {
template <class T> T* Enabled(const GameObject& object) {
    T* component = object.GetComponent<T>();
    return component && component->IsEnabled() ? component : nullptr;
}
} // namespace

bool Widget::BlocksPointer() const {
    // A fully transparent image is a layout helper, not something the player can see to click.
    return button || scrollbar || (image && image->color.a > 0.0f);
}

void WidgetLayout::Collect(Scene& scene, const CanvasScale& scale) {
    m_scale = scale;
    m_widgets.clear();
    // The scene keeps its active objects' components in hierarchy order, parents first: the same
    // order as a walk of the tree, without visiting every object of the world under the canvas.
    const GameObject* last = nullptr;
    for (RectTransform* rect : scene.FindObjectsOfType<RectTransform>()) {
        GameObject& object = rect->GetGameObject();
        if (&object == last) continue;
        last = &object;
        Add(object, *rect);
    }
}

void WidgetLayout::Add(GameObject& object, const RectTransform& rect) {
    Widget widget;
    widget.object = &object;
    widget.rect = &rect;
    widget.image = Enabled<Image>(object);
    widget.text = Enabled<Text>(object);
    widget.button = Enabled<Button>(object);
    widget.scrollbar = Enabled<Scrollbar>(object);
    const auto corners = rect.GetWorldCorners();
    widget.canvasMin = {corners[0].x, corners[0].y};
    widget.canvasMax = {corners[2].x, corners[2].y};
    widget.window = m_scale.ToWindow(widget.canvasMin, widget.canvasMax);
    m_widgets.push_back(widget);
}

const Widget* WidgetLayout::TargetAt(const glm::vec2& canvas) const {
    for (auto it = m_widgets.rbegin(); it != m_widgets.rend(); ++it)
        if (it->BlocksPointer() && it->Contains(canvas)) return &*it;
    return nullptr;
}

Button* WidgetLayout::ButtonAt(const glm::vec2& canvas) const {
    const Widget* target = TargetAt(canvas);
    if (!target) return nullptr;
    // An icon or label child passes the click on to the button it sits on.
    for (Transform* t = &target->object->GetTransform(); t; t = t->GetParent()) {
        Button* button = t->GetGameObject().GetComponent<Button>();
        if (!button) continue;
        return button->IsActiveAndEnabled() && button->interactable ? button : nullptr;
    }
    return nullptr;
}

} // namespace citybus
