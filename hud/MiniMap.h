#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace citybus {

/// The minimap camera: sits straight above the bus at its own height, looking down, turned with
/// the bus so that the bus's forward points up the map.
class MiniMap : public ComponentOf<MiniMap> {
    CITYBUS_COMPONENT(MiniMap)
public:
    // Run-time state.
    Ref<GameObject> player; ///< the bus (tagged "Player"), looked up once at start

    void Start() override;
    /// After every other per-frame step, so the camera sees where the bus ended the frame.
    void LateUpdate() override;
};

} // namespace citybus
