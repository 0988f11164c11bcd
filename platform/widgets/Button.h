#pragma once

#include "platform/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace citybus {

/// A button. Scene-bound listeners name an operation of a target component (they survive
/// `RemoveAllListeners`, like the editor's); run-time listeners are plain functions.
class Button : public ComponentOf<Button> {
    CITYBUS_COMPONENT(Button)
public:
    bool interactable = true;

    void Bind(Component& target, std::string operation, InvokeArgument argument = {}) {
        m_bound.push_back({Ref<Component>(&target), std::move(operation), std::move(argument)});
    }
    void AddListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_listeners.clear(); }
    std::size_t RuntimeListenerCount() const { return m_listeners.size(); }

    /// Calls the bound operations, then the run-time listeners, in the order they were added.
    void Click();

    void RemapReferences(const ReferenceMap& map) override {
        for (auto& bound : m_bound)
            bound.target.Remap(map);
    }

private:
    struct Bound {
        Ref<Component> target;
        std::string operation;
        InvokeArgument argument;
    };
    std::vector<Bound> m_bound;
    std::vector<std::function<void()>> m_listeners;
};

} // namespace citybus
