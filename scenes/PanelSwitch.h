#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace citybus {

/// A button's small scene chore: show one object and hide another (the picker's way back from
/// its country panel to the continents).
class PanelSwitch : public ComponentOf<PanelSwitch> {
    CITYBUS_COMPONENT(PanelSwitch)
public:
    unsigned FramePhases() const override { return 0; } ///< scene data: no per-frame calls
    // Scene contract.
    Ref<GameObject> show;
    Ref<GameObject> hide;

    void Switch() {
        if (hide) hide->SetActive(false);
        if (show) show->SetActive(true);
    }
    const InvokeTable& Invokables() const override {
        static const InvokeTable table{InvokableOf<PanelSwitch>::Of("Switch", &PanelSwitch::Switch)};
        return table;
    }
    void RemapReferences(const ReferenceMap& map) override {
        show.Remap(map);
        hide.Remap(map);
    }
};

} // namespace citybus
