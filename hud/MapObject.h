#pragma once

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Image.h"

namespace citybus {

/// One minimap registration: the object an icon tracks and that icon, a clone of the registrant's
/// template made when it registered.
struct MapObject {
    Ref<GameObject> owner;
    Ref<Image> icon;
};

} // namespace citybus
