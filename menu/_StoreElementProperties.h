#pragma once

#include "platform/GameObject.h"
#include "platform/Ref.h"

#include <string>

namespace citybus {

/// One bus of the store's catalogue.
struct _StoreElementProperties {
    std::string _Name;        ///< not shown
    float _Price = 0.0f;      ///< cash
    Ref<GameObject> _Element; ///< the bus model shown in the store
    float speed = 0.0f;       ///< stat bar fills, 0..1
    float breaking = 0.0f;
    float handling = 0.0f;
    Ref<GameObject> Buscamera; ///< carries the bus's preview camera
};

} // namespace citybus
