#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace citybus {

class Button;
class Component;
class GameObject;
class Image;
class Scene;
class Text;
class Transform;

/// Lays out widgets on the 1280×720 reference canvas (origin lower left).
class UiBuilder {
public:
    explicit UiBuilder(Scene& scene) : m_scene(&scene) {}

    /// A rectangle with an image; `centre` and `size` in canvas px.
    GameObject& Panel(const std::string& name, Transform* parent, glm::vec2 centre, glm::vec2 size,
                      const std::string& sprite = "panel", glm::vec4 color = glm::vec4(1.0f));
    Text& Label(const std::string& name, Transform* parent, glm::vec2 centre, glm::vec2 size,
                const std::string& text, float fontSize = 26.0f, glm::vec4 color = glm::vec4(1.0f));
    /// A button with its caption as a child label; `Bind` it to an operation afterwards.
    Button& MakeButton(const std::string& name, Transform* parent, glm::vec2 centre, glm::vec2 size,
                       const std::string& caption, const std::string& sprite = "button");
    /// A button bound to an operation of `target`, with an optional int argument.
    Button& MakeButton(const std::string& name, Transform* parent, glm::vec2 centre, glm::vec2 size,
                       const std::string& caption, Component& target, const std::string& operation);
    Button& MakeButton(const std::string& name, Transform* parent, glm::vec2 centre, glm::vec2 size,
                       const std::string& caption, Component& target, const std::string& operation,
                       int argument);
    Image& Picture(const std::string& name, Transform* parent, glm::vec2 centre, glm::vec2 size,
                   const std::string& sprite, glm::vec4 color = glm::vec4(1.0f));

private:
    Scene* m_scene;
};

/// The "SaveNotice" line centred at canvas height `y`, shown while progress is not being saved.
void AddSaveNotice(UiBuilder& ui, Transform& canvas, float y);

} // namespace citybus
