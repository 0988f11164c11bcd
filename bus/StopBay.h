#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace citybus {

class Collider;

/// The painted bay of a stop: lights up while the player's bus stands in the stop's volume.
class StopBay : public ComponentOf<StopBay> {
    CITYBUS_COMPONENT(StopBay)
public:
    // Scene contract.
    Ref<GameObject> lit;   ///< the lit paint, shown while the bus is inside
    Ref<GameObject> unlit; ///< the plain paint, shown otherwise

    void RemapReferences(const ReferenceMap& map) override;
    void OnEnable() override { Show(false); }
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Show(bool inside);
};

} // namespace citybus
