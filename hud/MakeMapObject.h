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

    void Start() override;
    void OnDestroy() override;
};

} // namespace citybus
