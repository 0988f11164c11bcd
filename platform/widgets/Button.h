#pragma once

#include "platform/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace citybus {

/// A button. Scene-bound listeners name an operation of a target component (they survive
/// `RemoveAllListeners`, like the editor's); run-time listeners are plain functions.
class Button : public ComponentOf<Button> {
    CITYBUS_COMPONENT(Button)
public:
    unsigned FramePhases() const override { return 0; } ///< scene data: no per-frame calls
    /// Names one run-time listener, so its owner can take off only its own.
    using ListenerId = std::uint64_t;

    bool interactable = true;

    void Bind(Component& target, std::string operation, InvokeArgument argument = {}) {
        m_bound.push_back({Ref<Component>(&target), std::move(operation), std::move(argument)});
    }
    ListenerId AddListener(std::function<void()> listener) {
        m_listeners.push_back({++m_lastListenerId, std::move(listener)});
        return m_lastListenerId;
    }
    /// Takes off one run-time listener; an id already gone is ignored.
    void RemoveListener(ListenerId id) {
        std::erase_if(m_listeners, [id](const Listener& listener) { return listener.id == id; });
    }
    bool HasListener(ListenerId id) const {
        for (const Listener& listener : m_listeners)
            if (listener.id == id) return true;
        return false;
    }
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
    struct Listener {
        ListenerId id;
        std::function<void()> call;
    };
    std::vector<Bound> m_bound;
    std::vector<Listener> m_listeners;
    ListenerId m_lastListenerId = 0;
};

} // namespace citybus
