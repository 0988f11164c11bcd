/*
 * Changes an object's tag, active flag and component list, and reports each change to the scene
 * after making it. Whether an object is active is worked out from its ancestors on every call, not
 * stored.
 */
#include "platform/GameObject.h"

#include "platform/Scene.h"

namespace citybus {

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    m_tag = std::move(tag);
    m_scene->OnTagChanged();
}

bool GameObject::IsActiveInHierarchy() const {
    for (const Transform* t = &m_transform; t; t = t->GetParent())
        if (!t->GetGameObject().m_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    // Read before the flag changes, as it can't be recovered afterwards. Under an inactive parent
    // it is false whichever way the flag goes.
    const bool wasActive = IsActiveInHierarchy();
    m_activeSelf = active;
    m_scene->OnHierarchyChanged(*this, wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Must be set before the scene is told, since Awake may run at once and use the object.
    component->m_gameObject = this;
    Component& ref = *component;
    m_components.push_back(std::move(component));
    m_scene->OnComponentAttached(ref);
}

std::string GameObject::Path() const {
    std::string path = m_name;
    for (const Transform* t = m_transform.GetParent(); t; t = t->GetParent())
        path = t->GetGameObject().GetName() + "/" + path;
    return path;
}

} // namespace citybus
