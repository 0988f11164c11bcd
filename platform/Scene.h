#pragma once

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneSystem.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace citybus {

class Application;

/// One loaded scene: owns its objects and services and runs their lifecycle. Every traversal
/// walks roots in creation order, depth first, components in the order they were added.
class Scene {
public:
    Scene(Application& app, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& GetName() const { return m_name; }
    Application& GetApp() const { return *m_app; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Clones an object with its children and their components' field values.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    /// Takes effect at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    /// First active object with the tag, or null.
    GameObject* FindWithTag(std::string_view tag);
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// An object by its "Root/Child" path; only active ones unless asked.
    GameObject* FindByPath(std::string_view path, bool includeInactive = false) const;

    /// First component of a type on an active object, or null.
    template <class T> T* FindObjectOfType() {
        const std::vector<Component*>& found =
            OfType(typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    template <class T> std::vector<T*> FindObjectsOfType() {
        std::vector<T*> typed;
        for (Component* component :
             OfType(typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }))
            typed.push_back(static_cast<T*>(component));
        return typed;
    }

    /// Grows each time the lists of components on active objects are rebuilt: what a search by type
    /// found stays what it would find while this does not change.
    std::uint64_t ComponentsVersion() {
        Order();
        return m_orderVersion;
    }

    /// The scene's service of a type, created on first use.
    template <class T> T& GetSystem() {
        for (auto& system : m_systems)
            if (auto* typed = dynamic_cast<T*>(system.get())) return *typed;
        m_systems.push_back(std::make_unique<T>(*this));
        return static_cast<T&>(*m_systems.back());
    }
    template <class T> T* FindSystem() const {
        for (auto& system : m_systems)
            if (auto* typed = dynamic_cast<T*>(system.get())) return typed;
        return nullptr;
    }

    const std::vector<GameObject*>& Roots() const { return m_roots; }
    std::size_t ObjectCount() const { return m_objects.size(); }
    /// True while a builder fills the scene: lifecycle calls wait until it is done.
    bool IsLoading() const { return m_loading; }
    /// A fresh value for a transform that changed (see Transform::ChainStamp).
    std::uint64_t NextTransformStamp() { return ++m_transformStamp; }
    /// The last value handed out: unchanged means no transform changed since it was read.
    std::uint64_t TransformStamp() const { return m_transformStamp; }
    /// Grows each time a transform changes parent.
    std::uint64_t HierarchyVersion() const { return m_hierarchyVersion; }
    /// Hands over the watched transforms (`Transform::Watch`) that changed since the last call, each
    /// once; entries destroyed since read empty.
    void TakeWatchedChanges(std::vector<Ref<Transform>>& out);

    enum class Phase { FixedUpdate, Update, LateUpdate, OnGUI };
    // Driven by the Application's frame.
    void BeginLoad() { m_loading = true; }
    void FinishLoad();
    void RunPendingStarts();
    void RunPhase(Phase phase);
    void RunSystemsFixedStep(float seconds);
    void RunSystemsFrameUpdate();
    void RunSystemsBeforeDraw();
    void FlushDestroyQueue();
    bool HasPendingDestroys() const { return !m_destroyQueue.empty() || !m_componentDestroyQueue.empty(); }

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    void OnHierarchyChanged(GameObject& object, bool wasActive);
    void OnComponentAttached(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void CallOnDestroyTree(GameObject& object);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    GameObject& CloneTree(const GameObject& original, Transform* parent, ReferenceMap& map,
                          std::vector<Component*>& clones);
    GameObject& InstantiateWithPose(const GameObject& original, Transform* parent, const glm::vec3* position,
                                    const glm::quat* rotation);
    void DestroyAll();
    const std::vector<Component*>& Order();
    /// The components of a type on active objects, in order; kept until the hierarchy changes, as
    /// scenes of thousands of parts are searched every frame.
    const std::vector<Component*>& OfType(std::type_index type, bool (*matches)(Component*));
    void OnTagChanged() { m_orderDirty = true; }
    void BuildOrder(GameObject& object);

    Application* m_app;
    std::string m_name;
    bool m_loading = false;
    bool m_orderDirty = true;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    std::vector<Component*> m_order;
    std::vector<GameObject*> m_activeObjects; ///< active in the hierarchy, in traversal order
    std::uint64_t m_orderVersion = 0;
    std::uint64_t m_transformStamp = 0;
    std::uint64_t m_hierarchyVersion = 0;
    std::vector<Ref<Transform>> m_watchedChanges;
    struct TypeCache {
        std::uint64_t version = ~0ull;
        std::vector<Component*> components;
        // Whether a component's own class matches: a cast answers the same for every object of one
        // class, so the list is rebuilt with one cast per class, not per component.
        std::unordered_map<const std::type_info*, bool> verdicts;
    };
    std::unordered_map<std::type_index, TypeCache> m_typeCache;
    struct TagCache {
        std::uint64_t version = ~0ull;
        std::vector<GameObject*> objects;
    };
    std::unordered_map<std::string, TagCache> m_tagCache;
    const std::vector<GameObject*>& WithTag(std::string_view tag);
    std::vector<Component*> m_phaseScratch;
    std::vector<Component*> m_phaseLists[4]; ///< per phase, only the components that take part
    std::vector<Component*> m_pendingStart;  ///< not started yet, in order
    std::vector<Ref<GameObject>> m_destroyQueue;
    std::vector<Ref<Component>> m_componentDestroyQueue;
    std::vector<std::unique_ptr<SceneSystem>> m_systems;
};

} // namespace citybus
