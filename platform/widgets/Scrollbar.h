#pragma once

#include "platform/Component.h"

#include <functional>
#include <vector>

namespace citybus {

/// A scrollbar whose handle stands at `value` (0..1).
class Scrollbar : public ComponentOf<Scrollbar> {
    CITYBUS_COMPONENT(Scrollbar)
public:
    unsigned FramePhases() const override { return 0; } ///< scene data: no per-frame calls
    float value = 0.0f;

    /// Sets the value as a drag would, telling the listeners.
    void SetValue(float newValue) {
        value = newValue;
        const auto listeners = m_listeners;
        for (const auto& listener : listeners)
            listener(value);
    }
    void AddListener(std::function<void(float)> listener) { m_listeners.push_back(std::move(listener)); }

private:
    std::vector<std::function<void(float)>> m_listeners;
};

} // namespace citybus
