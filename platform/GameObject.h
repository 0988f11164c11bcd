/*
 * Holds an object's identity, its place in the hierarchy and its components, and finds components
 * by type. Lookups test each component with a dynamic cast, so asking for a base class also finds
 * classes derived from it. Downward searches follow the transform's children and upward ones its
 * parents. The component list owns its entries, so the plain pointers handed out last only as long
 * as the component does.
 */
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace citybus {

class Scene;

/// A scene object: name, tag, active flag, a transform and its components. Objects are created,
/// cloned and destroyed through their `Scene`, which owns them.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name)
        : m_scene(&scene), m_name(std::move(name)), m_transform(*this) {}
    // The transform and the components point back to this very object, so a copy or a move would
    // leave them referring to the wrong one.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    bool IsActiveSelf() const { return m_activeSelf; }
    /// Active itself and every ancestor active.
    bool IsActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    Scene& GetScene() const { return *m_scene; }

    /// Adds a component; on an object already active in a running scene, Awake and OnEnable run at once.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Stays valid after the move below: only ownership passes on, the component itself keeps
        // its address.
        T& ref = *component;
        // Awake may run inside this call, so a field the caller sets on the returned reference
        // comes too late for it; pass such values as constructor arguments.
        Attach(std::move(component));
        return ref;
    }

    // With several matches the first one attached wins; null when there is none.
    template <class T> T* GetComponent() const {
        for (const auto& component : m_components)
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : m_components)
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        return found;
    }
    /// This object first, then its children depth first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        // The test covers ancestors too, so a search starting under an inactive parent finds
        // nothing.
        if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        // A child's whole branch is searched before its next sibling: with children A and B, a
        // match on A's grandchild comes before one on B.
        for (Transform* child : m_transform.Children())
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        // One list is passed down the recursion, so results are in the same depth-first order.
        CollectInChildren(found, includeInactive);
        return found;
    }
    /// This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        // Active flags are not looked at, so a component on an inactive ancestor is found as well.
        for (const Transform* t = &m_transform; t; t = t->GetParent())
            if (T* found = t->GetGameObject().GetComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    /// "Root/Child/Grandchild".
    std::string Path() const;

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    template <class T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !IsActiveInHierarchy()) return;
        for (const auto& component : m_components)
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        for (Transform* child : m_transform.Children())
            child->GetGameObject().CollectInChildren(found, includeInactive);
    }

    // Members are built in this order and destroyed in reverse. The scene and name are set before
    // the transform receives this object, and the components, declared last, are destroyed while
    // the transform still exists.
    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    // The object's own flag only; an inactive ancestor hides it without changing this.
    bool m_activeSelf = true;
    bool m_destroyQueued = false;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
};

// Defined here because they need the complete GameObject, which Component.h only declares. Code
// that calls them must include this header.
template <class T> T* Component::GetComponent() const { return GetGameObject().GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return GetGameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return GetGameObject().GetComponentsInChildren<T>(includeInactive);
}

} // namespace citybus
