#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

#include <vector>

namespace citybus {

/// The steering-scheme chooser: stores the picked scheme in "Controller" and marks it. The
/// on-screen driving controls read the stored scheme the next time they are enabled.
class MobileControl : public ComponentOf<MobileControl> {
    CITYBUS_COMPONENT(MobileControl)
public:
    static constexpr int kSchemeCount = 3; ///< 0 buttons, 1 tilt, 2 wheel

    // Scene contract.
    std::vector<Ref<GameObject>> SelectImages; ///< the marks of schemes 0, 1 and 2

    /// Button handler: stores and marks a scheme from 0 to 2; any other index changes nothing.
    void ChangeController(int index);

    const InvokeTable& Invokables() const override;
};

} // namespace citybus
