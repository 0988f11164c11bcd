#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace citybus {

class Text;

/// On the failure panel: says why the route failed, the passengers' comfort or the clock.
class FailureReason : public ComponentOf<FailureReason> {
    CITYBUS_COMPONENT(FailureReason)
public:
    // Scene contract.
    Ref<Text> reason;

    void RemapReferences(const ReferenceMap& map) override { reason.Remap(map); }
    void OnEnable() override { Explain(); }
    void Update() override { Explain(); }

private:
    void Explain();
};

} // namespace citybus
