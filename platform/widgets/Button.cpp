/*
 * Runs a button's scene-bound operations and then its run-time listeners, provided it is active
 * and interactable.
 */
#include "platform/widgets/Button.h"

#include "platform/GameObject.h"
#include "platform/Logger.h"

namespace citybus {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    const std::vector<Bound> bound = m_bound;
    for (const Bound& entry : bound) {
        if (Component* target = entry.target.Get())
            target->CallByName(entry.operation, entry.argument);
        else
            GetLog().Error("button " + GetGameObject().Path() + ": target of " + entry.operation +
                           " is gone");
    }
    // Copied only now, so listeners the bound operations add or remove count in this click, while
    // changes made by a listener wait for the next.
    const auto listeners = m_listeners;
    for (const auto& listener : listeners)
        listener.call();
}

} // namespace citybus
