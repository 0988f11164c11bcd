#pragma once

#include "platform/Invokable.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace citybus {

class Application;
class Collider;
class GameObject;
class Logger;
class PreferenceStore;
class Scene;
class Transform;
struct Collision;

/// A behaviour attached to a scene object. The scene calls the lifecycle in a fixed order:
/// Awake and OnEnable when the object first becomes active in the hierarchy, Start once before
/// the first FixedUpdate or Update, OnDisable when it stops being active, OnDestroy last.
class Component : public Object {
public:
    Component() = default;
    /// A copy keeps the field values and starts a fresh lifecycle (used by `Instantiate`).
    Component(const Component& other) : Object(other), m_enabled(other.m_enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& GetGameObject() const;
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Application& GetApp() const;
    Logger& GetLog() const;
    PreferenceStore& GetPrefs() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Calls the operation registered under `name` after `seconds` of scaled game time.
    void Invoke(std::string_view name, float seconds);
    /// The same, named by member pointer (`Invoke(&PlayerController::FadeCameraOn, 1.2f)`), so a
    /// misspelt operation does not compile; the method must be in the class's table.
    template <class T> void Invoke(void (T::*method)(), float seconds) {
        Invoke(NameOf(MethodKey::Of(method)), seconds);
    }
    template <class T> void CancelInvoke(void (T::*method)()) { CancelInvoke(NameOf(MethodKey::Of(method))); }
    template <class T> bool IsInvoking(void (T::*method)()) const {
        return IsInvoking(NameOf(MethodKey::Of(method)));
    }
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    /// Runs a registered operation now, with an optional argument; false (and an error line) when unknown.
    bool CallByName(std::string_view name, const InvokeArgument& argument = {});

    /// Starts a waiting routine; it runs at once up to its first wait. The name is for stopping it.
    void StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    /// Operations callable by name; classes list theirs by overriding this.
    virtual const InvokeTable& Invokables() const;
    /// The name `method` is registered under in this class's table; asserts it is there.
    std::string_view NameOf(const MethodKey& method) const;
    /// The class name used in log lines.
    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// Points references into a cloned hierarchy at the clones; classes with such fields override it.
    virtual void RemapReferences(const ReferenceMap&) {}

    /// Which per-frame calls the class needs (bits of `FramePhase`); pure scene data answers 0 and is
    /// left out of the frame's passes.
    enum FramePhase : unsigned {
        kFixedUpdatePhase = 1,
        kUpdatePhase = 2,
        kLateUpdatePhase = 4,
        kGuiPhase = 8
    };
    virtual unsigned FramePhases() const {
        return kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase | kGuiPhase;
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

    bool HasStarted() const { return m_started; }

private:
    friend class GameObject;
    friend class Scene;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false;
    bool m_started = false;
    bool m_destroyQueued = false;
};

/// Gives a concrete component its clone: `class Timer : public ComponentOf<Timer>`. `Base` is an
/// abstract component the class implements, when it has one.
template <class T, class Base = Component> class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

/// Declares the type name of a component class.
#define CITYBUS_COMPONENT(Name)                                                                              \
public:                                                                                                      \
    static constexpr std::string_view kTypeName = #Name;                                                     \
    std::string_view TypeName() const override { return kTypeName; }

} // namespace citybus
