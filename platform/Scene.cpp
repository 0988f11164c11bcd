/*
 * Owns a tree of game objects and takes their components from Awake to OnDestroy. Changes to the
 * tree only mark the order dirty; the next Order() walks the active objects once, refills the
 * traversal, start and phase lists, and raises a version that tells the type and tag caches they
 * are stale. While loading, lifecycle calls are held back until FinishLoad activates the roots.
 * Destroy only queues weak references, and FlushDestroyQueue does the freeing, so the raw pointers
 * a running pass iterates stay valid until then.
 */
#include "platform/Scene.h"

#include "platform/Application.h"

#include <algorithm>
#include <unordered_set>

namespace citybus {

Scene::Scene(Application& app, std::string name) : m_app(&app), m_name(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    m_objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *m_objects.back();
    m_roots.push_back(&object);
    if (parent) object.GetTransform().SetParent(parent, false);
    m_orderDirty = true;
    return object;
}

void Scene::AddRoot(GameObject* object) {
    m_roots.push_back(object);
    m_orderDirty = true;
}

void Scene::RemoveRoot(GameObject* object) {
    // Keeps the remaining roots in their order, which decides the order of every traversal.
    m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), object), m_roots.end());
    m_orderDirty = true;
}

// The caller reports whether the object was active before the change. Only a flip runs the
// lifecycle: moving an object between two active parents calls neither OnEnable nor OnDisable.
void Scene::OnHierarchyChanged(GameObject& object, bool wasActive) {
    m_orderDirty = true;
    if (m_loading) return;
    const bool isActive = object.IsActiveInHierarchy();
    if (wasActive && !isActive)
        DeactivateTree(object);
    else if (!wasActive && isActive)
        ActivateTree(object);
}

// Reuses the activation of the whole tree; components already awoken and enabled are passed over
// by their flags.
void Scene::OnComponentAttached(Component& component) {
    m_orderDirty = true;
    if (!m_loading && component.GetGameObject().IsActiveInHierarchy())
        ActivateTree(component.GetGameObject());
}

void Scene::OnComponentEnabledChanged(Component& component) {
    if (!component.m_started) m_orderDirty = true; // joins the start list again
    if (m_loading || component.m_destroyQueued || !component.GetGameObject().IsActiveInHierarchy()) return;
    // m_enableCalled remembers which of the two hooks ran last, so they alternate: enabling twice
    // calls OnEnable once. It changes before the call, so a component that disables itself inside
    // OnEnable still gets its OnDisable.
    if (component.m_enabled && !component.m_enableCalled) {
        component.m_enableCalled = true;
        component.OnEnable();
    } else if (!component.m_enabled && component.m_enableCalled) {
        component.m_enableCalled = false;
        component.OnDisable();
    }
}

// Parent first: each component gets Awake (once) and OnEnable, then the active children follow.
void Scene::ActivateTree(GameObject& object) {
    // By index, because Awake and OnEnable may add components and reallocate the list, which would
    // invalidate an iterator.
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        Component& component = *object.m_components[i];
        if (component.m_destroyQueued) continue;
        if (!component.m_awoken) {
            // Set before the call: a component added inside Awake activates this tree again, and
            // that nested pass must not awaken this one twice.
            component.m_awoken = true;
            component.Awake();
        }
        if (!object.IsActiveInHierarchy()) return; // Awake may deactivate its own object
        if (component.m_enabled && !component.m_enableCalled) {
            component.m_enableCalled = true;
            component.OnEnable();
        }
        if (!object.IsActiveInHierarchy()) return;
    }
    // A copy, since a child's hooks may add or move siblings. Whether a child is active is asked
    // only when its turn comes.
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children)
        if (child->GetGameObject().IsActiveInHierarchy()) ActivateTree(child->GetGameObject());
}

// Children first; deactivation also stops the components' waiting routines.
void Scene::DeactivateTree(GameObject& object) {
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children)
        DeactivateTree(child->GetGameObject());
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        Component& component = *object.m_components[i];
        component.StopAllCoroutines();
        // Children that were already inactive are visited too, but their flag is false, so they
        // get no second OnDisable.
        if (component.m_enableCalled) {
            component.m_enableCalled = false;
            component.OnDisable();
        }
    }
}

void Scene::FinishLoad() {
    // Cleared before activation, so that objects an Awake instantiates get their own lifecycle at
    // once instead of being held back.
    m_loading = false;
    m_orderDirty = true;
    const std::vector<GameObject*> roots = m_roots;
    for (GameObject* root : roots)
        if (root->IsActiveSelf()) ActivateTree(*root);
}

// Many changes between two reads cost a single walk. The result refers to the member list itself,
// which a later rebuild refills, so code that runs hooks must iterate a copy.
const std::vector<Component*>& Scene::Order() {
    if (m_orderDirty) {
        m_order.clear();
        m_activeObjects.clear();
        for (auto& list : m_phaseLists)
            list.clear();
        m_pendingStart.clear();
        for (GameObject* root : m_roots)
            BuildOrder(*root);
        m_orderDirty = false;
        ++m_orderVersion;
    }
    return m_order;
}

const std::vector<Component*>& Scene::OfType(std::type_index type, bool (*matches)(Component*)) {
    const std::vector<Component*>& order = Order();
    TypeCache& cache = m_typeCache[type];
    if (cache.version != m_orderVersion) {
        cache.components.clear();
        for (Component* component : order) {
            // The verdicts outlive the list. With 1000 components of 12 classes the first build
            // calls `matches` 12 times; a later rebuild calls it only for classes not met before.
            const auto [verdict, fresh] = cache.verdicts.try_emplace(&typeid(*component), false);
            if (fresh) verdict->second = matches(component);
            if (verdict->second) cache.components.push_back(component);
        }
        cache.version = m_orderVersion;
    }
    return cache.components;
}

void Scene::BuildOrder(GameObject& object) {
    // An inactive object cuts off its whole subtree, so everything listed is active in the
    // hierarchy.
    if (!object.IsActiveSelf()) return;
    m_activeObjects.push_back(&object);
    for (const auto& component : object.m_components) {
        Component* c = component.get();
        m_order.push_back(c);
        const unsigned phases = c->FramePhases();
        // Bit i stands for the Phase with value i: a mask of 5 (binary 0101) enters the
        // FixedUpdate and LateUpdate lists. The mask is read only here, so a changed one counts
        // from the next rebuild.
        for (unsigned i = 0; i < 4; ++i)
            if (phases & (1u << i)) m_phaseLists[i].push_back(c);
        if (!c->m_started) m_pendingStart.push_back(c);
    }
    for (Transform* child : object.GetTransform().Children())
        BuildOrder(child->GetGameObject());
}

void Scene::RunPendingStarts() {
    if (m_loading) return;
    Order();
    if (m_pendingStart.empty()) return;
    // RunPhase iterates this same buffer, so neither pass may be run from inside a hook of the
    // other.
    m_phaseScratch = m_pendingStart;
    for (Component* component : m_phaseScratch) {
        // Checked again at each turn, because an earlier Start may have disabled, deactivated or
        // queued this component.
        if (component->m_started || component->m_destroyQueued || !component->IsActiveAndEnabled()) continue;
        component->m_started = true;
        component->Start();
    }
    // Disabled ones wait for their enable, which rebuilds the lists.
    if (!m_orderDirty) std::erase_if(m_pendingStart, [](Component* c) { return c->m_started; });
}

void Scene::RunPhase(Phase phase) {
    if (m_loading) return;
    // A snapshot: components added during the pass first run in a later one.
    Order();
    m_phaseScratch = m_phaseLists[static_cast<int>(phase)];
    for (Component* component : m_phaseScratch) {
        // No phase call comes before Start. Both flags are read at the component's turn, so one
        // component can disable a later one within the same pass.
        if (!component->m_started || !component->m_enabled) continue;
        // The lists hold objects active in the hierarchy when they were built; only a change since,
        // which marks the order dirty, calls for the walk up the hierarchy.
        if (m_orderDirty && !component->IsActiveAndEnabled()) continue;
        switch (phase) {
        case Phase::FixedUpdate: component->FixedUpdate(); break;
        case Phase::Update: component->Update(); break;
        case Phase::LateUpdate: component->LateUpdate(); break;
        case Phase::OnGUI: component->OnGUI(); break;
        }
    }
}

// Systems run in creation order. The index stays valid when a step creates another system through
// GetSystem, and the new one then runs in this same pass.
void Scene::RunSystemsFixedStep(float seconds) {
    for (std::size_t i = 0; i < m_systems.size(); ++i)
        m_systems[i]->FixedStep(seconds);
}

void Scene::RunSystemsFrameUpdate() {
    for (std::size_t i = 0; i < m_systems.size(); ++i)
        m_systems[i]->FrameUpdate();
}

void Scene::RunSystemsBeforeDraw() {
    for (std::size_t i = 0; i < m_systems.size(); ++i)
        m_systems[i]->BeforeDraw();
}

void Scene::Destroy(GameObject& object) {
    if (object.m_destroyQueued) return;
    // Makes a second request a no-op, so an object is queued once.
    object.m_destroyQueued = true;
    m_destroyQueue.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.m_destroyQueued) return;
    // Also keeps the component from being awoken, started or cloned while it waits in the queue.
    component.m_destroyQueued = true;
    m_componentDestroyQueue.emplace_back(&component);
}

void Scene::CallOnDestroyTree(GameObject& object) {
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children)
        CallOnDestroyTree(child->GetGameObject());
    for (const auto& component : object.m_components) {
        if (component->m_awoken) component->OnDestroy();
        // Cleared so that another walk over the same component cannot call OnDestroy twice.
        component->m_awoken = false;
        m_app->GetScheduler().Forget(*component);
    }
}

void Scene::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children())
        CollectSubtree(child->GetGameObject(), out);
}

// Hooks run first, while the subtree is still whole and attached; only then is it unlinked and
// freed.
void Scene::DestroyNow(GameObject& object) {
    if (object.IsActiveInHierarchy() && !m_loading) DeactivateTree(object);
    CallOnDestroyTree(object);
    std::vector<GameObject*> doomed;
    CollectSubtree(object, doomed);
    Transform& transform = object.GetTransform();
    if (Transform* parent = transform.GetParent())
        parent->DetachChild(&transform);
    else
        m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), &object), m_roots.end());
    // The scene owns all objects in one flat list, so the subtree must be picked out of it. The
    // set allows one pass with a quick lookup per object instead of a scan per doomed object.
    std::unordered_set<const GameObject*> doomedSet(doomed.begin(), doomed.end());
    std::erase_if(m_objects,
                  [&](const std::unique_ptr<GameObject>& o) { return doomedSet.count(o.get()) > 0; });
    // The cached lists still hold raw pointers to the freed objects until the next Order()
    // rebuilds them.
    m_orderDirty = true;
}

void Scene::DestroyNow(Component& component) {
    GameObject& owner = component.GetGameObject();
    component.StopAllCoroutines();
    if (component.m_enableCalled) {
        component.m_enableCalled = false;
        component.OnDisable();
    }
    if (component.m_awoken) component.OnDestroy();
    m_app->GetScheduler().Forget(component);
    std::erase_if(owner.m_components,
                  [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    m_orderDirty = true;
}

void Scene::FlushDestroyQueue() {
    // OnDestroy may queue more; keep going until the queues are empty.
    while (HasPendingDestroys()) {
        // Moved out so that requests made by the hooks land in a fresh queue, not in the one being
        // iterated.
        auto components = std::move(m_componentDestroyQueue);
        m_componentDestroyQueue.clear();
        for (auto& ref : components)
            if (Component* component = ref.Get()) DestroyNow(*component);
        auto objects = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        // If a parent and its child are both queued, destroying the parent frees the child, whose
        // reference then reads empty and is skipped.
        for (auto& ref : objects)
            if (GameObject* object = ref.Get()) DestroyNow(*object);
    }
}

void Scene::TakeWatchedChanges(std::vector<Ref<Transform>>& out) {
    out.clear();
    // The swap leaves the scene an empty list that reuses the caller's buffer.
    out.swap(m_watchedChanges);
    for (const Ref<Transform>& changed : out)
        if (Transform* transform = changed.Get()) transform->m_changeNoted = false;
}

// Works in whole passes: every active root is deactivated before the first OnDestroy, and nothing
// is freed until all OnDestroy calls are done, so hooks can still reach objects under other roots.
void Scene::DestroyAll() {
    const std::vector<GameObject*> roots = m_roots;
    for (GameObject* root : roots)
        if (root->IsActiveInHierarchy() && !m_loading) DeactivateTree(*root);
    for (GameObject* root : roots)
        CallOnDestroyTree(*root);
    m_roots.clear();
    m_order.clear();
    m_objects.clear();
    m_destroyQueue.clear();
    m_componentDestroyQueue.clear();
    // Last, so the systems outlive the objects and their components.
    m_systems.clear();
}

const std::vector<GameObject*>& Scene::WithTag(std::string_view tag) {
    // Must come before the version check: a pending change raises the version only when the order
    // is rebuilt.
    Order();
    auto it = m_tagCache.find(std::string(tag));
    if (it == m_tagCache.end()) it = m_tagCache.emplace(std::string(tag), TagCache{}).first;
    TagCache& cache = it->second;
    if (cache.version != m_orderVersion) {
        cache.objects.clear();
        for (GameObject* object : m_activeObjects)
            if (object->CompareTag(tag)) cache.objects.push_back(object);
        cache.version = m_orderVersion;
    }
    return cache.objects;
}

GameObject* Scene::FindWithTag(std::string_view tag) {
    const std::vector<GameObject*>& found = WithTag(tag);
    return found.empty() ? nullptr : found.front();
}

// Returns a copy, so the caller's list stays unchanged when the cache is rebuilt.
std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) { return WithTag(tag); }

GameObject* Scene::FindByPath(std::string_view path, bool includeInactive) const {
    const std::vector<GameObject*>* level = &m_roots;
    std::vector<GameObject*> children;
    GameObject* current = nullptr;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        // "Bus/Door" gives the name "Bus" and leaves "Door" for the next round; without a slash
        // the rest becomes empty and the loop ends. An empty path finds null.
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        current = nullptr;
        for (GameObject* candidate : *level)
            if (candidate->GetName() == name && (includeInactive || candidate->IsActiveSelf())) {
                current = candidate;
                // The first match at a level is final: if a deeper name is missing below it, a
                // sibling with the same name is not tried.
                break;
            }
        if (!current) return nullptr;
        children.clear();
        for (Transform* child : current->GetTransform().Children())
            children.push_back(&child->GetGameObject());
        level = &children;
    }
    return current;
}

GameObject& Scene::CloneTree(const GameObject& original, Transform* parent, ReferenceMap& map,
                             std::vector<Component*>& clones) {
    m_objects.push_back(std::make_unique<GameObject>(*this, original.GetName()));
    GameObject& copy = *m_objects.back();
    copy.m_tag = original.m_tag;
    copy.m_activeSelf = original.m_activeSelf;
    Transform& transform = copy.GetTransform();
    // Linked directly rather than through SetParent, so no lifecycle call reaches a half-built
    // copy.
    transform.m_parent = parent;
    if (parent)
        parent->m_children.push_back(&transform);
    else
        m_roots.push_back(&copy);
    transform.m_localPosition = original.GetTransform().m_localPosition;
    transform.m_localRotation = original.GetTransform().m_localRotation;
    transform.m_localScale = original.GetTransform().m_localScale;
    transform.Touch();
    // Objects, transforms and components are all mapped, since a reference may point at any of
    // them.
    map[&original] = &copy;
    map[&original.GetTransform()] = &transform;
    for (const auto& component : original.m_components) {
        if (component->m_destroyQueued) continue;
        std::unique_ptr<Component> clone = component->Clone();
        clone->m_gameObject = &copy;
        map[component.get()] = clone.get();
        clones.push_back(clone.get());
        copy.m_components.push_back(std::move(clone));
    }
    for (Transform* child : original.GetTransform().Children())
        CloneTree(child->GetGameObject(), &transform, map, clones);
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateWithPose(original, parent, nullptr, nullptr);
}

GameObject& Scene::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    return InstantiateWithPose(original, parent, &position, &rotation);
}

GameObject& Scene::InstantiateWithPose(const GameObject& original, Transform* parent,
                                       const glm::vec3* position, const glm::quat* rotation) {
    ReferenceMap map;
    std::vector<Component*> clones;
    // Cloned as a root even when a parent is given: if that parent were the original itself, the
    // copy would join the very children being cloned.
    GameObject& copy = CloneTree(original, nullptr, map, clones);
    copy.SetName(original.GetName() + "(Clone)");
    // Needs the complete map, as a component may refer to a sibling cloned after it. References to
    // targets outside the original keep pointing there.
    for (Component* clone : clones)
        clone->RemapReferences(map);
    if (parent) {
        // Attached by hand so the lifecycle runs once, below, with the final hierarchy.
        RemoveRoot(&copy);
        copy.GetTransform().m_parent = parent;
        parent->m_children.push_back(&copy.GetTransform());
    }
    // Set after attaching and before activation, so Awake already sees the final pose. Without a
    // pose, the copied local values apply under the new parent.
    if (position) copy.GetTransform().SetPosition(*position);
    if (rotation) copy.GetTransform().SetRotation(*rotation);
    m_orderDirty = true;
    // A copy that is inactive, by its own copied flag or through its parent, gets no Awake until
    // it becomes active.
    if (!m_loading && copy.IsActiveInHierarchy()) ActivateTree(copy);
    return copy;
}

} // namespace citybus
