/*
 * Turns short calls into scene objects with widgets on them. Placed creates the object, its
 * position and its size; Panel adds an image, Label adds text, and buttons are a Panel with a
 * Button component and usually a Label inside. Centres are canvas coordinates even for nested
 * widgets, so a child is given its own place on the canvas and not an offset from its parent.
 */
#include "scenes/UiBuilder.h"

#include "hud/SaveNotice.h"
#include "platform/Scene.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

#include <algorithm>

namespace citybus {

namespace {
GameObject& Placed(Scene& scene, const std::string& name, Transform* parent, glm::vec2 centre,
                   glm::vec2 size) {
    GameObject& object = scene.CreateObject(name, parent);
    // Uses SetPosition, not a local offset, which is why callers pass canvas coordinates at any
    // depth.
    object.GetTransform().SetPosition(glm::vec3(centre, 0.0f));
    object.AddComponent<RectTransform>().size = size;
    return object;
}
} // namespace

GameObject& UiBuilder::Panel(const std::string& name, Transform* parent, glm::vec2 centre, glm::vec2 size,
                             const std::string& sprite, glm::vec4 color) {
    GameObject& object = Placed(*m_scene, name, parent, centre, size);
    Image& image = object.AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    return object;
}

Text& UiBuilder::Label(const std::string& name, Transform* parent, glm::vec2 centre, glm::vec2 size,
                       const std::string& text, float fontSize, glm::vec4 color) {
    GameObject& object = Placed(*m_scene, name, parent, centre, size);
    Text& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

Image& UiBuilder::Picture(const std::string& name, Transform* parent, glm::vec2 centre, glm::vec2 size,
                          const std::string& sprite, glm::vec4 color) {
    // The dereference relies on Panel adding an Image to each object it makes.
    return *Panel(name, parent, centre, size, sprite, color).GetComponent<Image>();
}

Button& UiBuilder::MakeButton(const std::string& name, Transform* parent, glm::vec2 centre, glm::vec2 size,
                              const std::string& caption, const std::string& sprite) {
    GameObject& object = Panel(name, parent, centre, size, sprite);
    Button& button = object.AddComponent<Button>();
    // An empty caption adds no child at all, so code that reaches for child 0 needs a non-empty
    // one. The text shares the button's centre and scales with its height: 40 px gives size 18, 56
    // px gives 25.2, and from about 62 px it stays at 28.
    if (!caption.empty())
        Label("Caption", &object.GetTransform(), centre, size, caption, std::min(28.0f, size.y * 0.45f));
    return button;
}

Button& UiBuilder::MakeButton(const std::string& name, Transform* parent, glm::vec2 centre, glm::vec2 size,
                              const std::string& caption, Component& target, const std::string& operation) {
    // Five arguments select the plain overload, so a bound button gets the default "button"
    // sprite.
    Button& button = MakeButton(name, parent, centre, size, caption);
    button.Bind(target, operation);
    return button;
}

Button& UiBuilder::MakeButton(const std::string& name, Transform* parent, glm::vec2 centre, glm::vec2 size,
                              const std::string& caption, Component& target, const std::string& operation,
                              int argument) {
    Button& button = MakeButton(name, parent, centre, size, caption);
    // The argument is fixed here, which lets many buttons share one operation and differ only by
    // number, as the settings rows do.
    button.Bind(target, operation, argument);
    return button;
}

void AddSaveNotice(UiBuilder& ui, Transform& canvas, float y) {
    GameObject& bar =
        ui.Panel("SaveNotice", &canvas, {640, y}, {1040, 40}, "panel", glm::vec4(0.05f, 0.08f, 0.12f, 0.85f));
    ui.Label("Text", &bar.GetTransform(), {640, y}, {1000, 34},
             "Progress is not being saved: the save folder cannot be written (see the log)", 22.0f,
             glm::vec4(1.0f, 0.5f, 0.4f, 1.0f));
    bar.SetActive(false);
    // The component sits on the canvas and not on the bar, so hiding the bar does not deactivate
    // the object that holds it.
    canvas.GetGameObject().AddComponent<SaveNotice>().notice = &bar;
}

} // namespace citybus
