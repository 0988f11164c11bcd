/*
 * Connects a component to the services around it by walking from its object to the scene and on to
 * the application. Operations are found by name in the class's own Invokables table, then either
 * called at once or handed to the scheduler with the component as their owner. Routines go to the
 * same scheduler without a table lookup. Nearly all of this needs the component to be attached to
 * an object first.
 */
#include "platform/Component.h"

#include "platform/Application.h"
#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace citybus {

namespace {
const Invokable* FindInvokable(const InvokeTable& table, std::string_view name) {
    for (const Invokable& entry : table)
        if (entry.name == name) return &entry;
    return nullptr;
}
} // namespace

GameObject& Component::GetGameObject() const {
    // The getters below all pass through here, so using one in a component's constructor asserts:
    // the object is set only on attaching.
    CITYBUS_ASSERT(m_gameObject, "component is not attached to an object");
    return *m_gameObject;
}

Transform& Component::GetTransform() const { return GetGameObject().GetTransform(); }
Scene& Component::GetScene() const { return GetGameObject().GetScene(); }
Application& Component::GetApp() const { return GetScene().GetApp(); }
Logger& Component::GetLog() const { return GetApp().GetLog(); }
PreferenceStore& Component::GetPrefs() const { return GetApp().GetPrefs(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The flag is already new when the scene is told. An unattached component just keeps the flag.
    if (m_gameObject) GetScene().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->IsActiveInHierarchy();
}

const InvokeTable& Component::Invokables() const {
    // Static because callers get a reference that must outlive this call.
    static const InvokeTable kNone;
    return kNone;
}

void Component::Invoke(std::string_view name, float seconds) {
    const Invokable* operation = FindInvokable(Invokables(), name);
    if (!operation) {
        GetLog().Error("Invoke: " + std::string(TypeName()) + " has no operation " + std::string(name));
        return;
    }
    Application& app = GetApp();
    // The due time is absolute on the game clock that Step also passes to RunDue: at 10.0 s with a
    // delay of 2.5, the call is due at 12.5.
    app.GetScheduler().Invoke(*this, *operation, app.GetTime().Now() + static_cast<double>(seconds));
}

std::string_view Component::NameOf(const MethodKey& method) const {
    for (const Invokable& operation : Invokables())
        if (operation.method == method) return operation.name;
    // The scheduler calls are keyed by name, so a method outside the table could be neither
    // scheduled nor cancelled.
    CITYBUS_ASSERT(false, std::string(TypeName()) +
                              ": a delayed call by member pointer to a method missing from "
                              "its Invokables table");
    return {};
}

void Component::CancelInvoke(std::string_view name) { GetApp().GetScheduler().Cancel(*this, name); }
void Component::CancelInvoke() { GetApp().GetScheduler().CancelAll(*this); }
bool Component::IsInvoking(std::string_view name) const {
    return GetApp().GetScheduler().IsInvoking(*this, name);
}

bool Component::CallByName(std::string_view name, const InvokeArgument& argument) {
    const Invokable* operation = FindInvokable(Invokables(), name);
    if (!operation) {
        GetLog().Error("call: " + std::string(TypeName()) + " has no operation " + std::string(name));
        return false;
    }
    operation->call(*this, argument);
    return true;
}

void Component::StartCoroutine(Routine routine, std::string name) {
    // An active object is enough: a disabled component on it passes the second test and may still
    // start routines.
    if (!IsActiveAndEnabled() && !(m_gameObject && m_gameObject->IsActiveInHierarchy())) {
        GetLog().Error("StartCoroutine: " + std::string(TypeName()) + " on an inactive object " +
                       GetGameObject().GetName());
        return;
    }
    Application& app = GetApp();
    app.GetScheduler().StartRoutine(*this, std::move(routine), std::move(name), app.GetTime().Now(),
                                    app.GetTime().GetFrameCount());
}

void Component::StopCoroutine(std::string_view name) { GetApp().GetScheduler().StopRoutine(*this, name); }

void Component::StopAllCoroutines() {
    // Does nothing on an unattached component, where GetApp would assert.
    if (m_gameObject) GetApp().GetScheduler().StopRoutines(*this);
}

} // namespace citybus
