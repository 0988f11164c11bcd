#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace citybus {

class StoreManager;
class Text;

/// Under the store's buy button: how much cash the shown locked bus still needs, so a player sees
/// before pressing why the purchase would be refused. Empty for an owned or affordable bus.
class BuyHint : public ComponentOf<BuyHint> {
    CITYBUS_COMPONENT(BuyHint)
public:
    unsigned FramePhases() const override { return kUpdatePhase; }

    // Scene wiring.
    Ref<StoreManager> store;
    Ref<Text> label;

    void Update() override;
    void RemapReferences(const ReferenceMap& map) override {
        store.Remap(map);
        label.Remap(map);
    }
};

} // namespace citybus
