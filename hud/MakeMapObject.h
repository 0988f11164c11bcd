#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/widgets/Image.h"

namespace citybus {

/// Puts its own object on the minimap from its start until it is destroyed.
class MakeMapObject : public ComponentOf<MakeMapObject> {
    CITYBUS_COMPONENT(MakeMapObject)
public:
    // Scene contract.
    Ref<Image> iconImage; ///< the icon template; each registration shows a clone of it

    unsigned FramePhases() const override { return 0; } ///< registers once; no per-frame calls
    void Start() override;
    void OnDestroy() override;
};

} // namespace citybus
