#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace citybus {

class GameObject;

/// Shows its notice while the game's progress is not reaching the disk (a read-only or full data
/// directory), and hides it once saving works again. Sits on an object that stays active.
class SaveNotice : public ComponentOf<SaveNotice> {
    CITYBUS_COMPONENT(SaveNotice)
public:
    // Scene contract.
    Ref<GameObject> notice; ///< shown while saving fails; starts hidden

    void Update() override;
};

} // namespace citybus
