#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Scrollbar.h"

namespace citybus {

/// The gear indicator: the up image while the bus drives forward, the down image otherwise. Its
/// scrollbar flips between its ends when the scene's handler calls `ChangeSliderValue`.
class GearSelector : public ComponentOf<GearSelector> {
    CITYBUS_COMPONENT(GearSelector)
public:
    // Scene contract.
    Ref<Image> GearUpwards;   ///< shown while the drive direction is 1
    Ref<Image> GearDownwards; ///< shown for any other direction

    // Run-time state, looked up at start.
    Ref<Scrollbar> GearBar;         ///< the scrollbar on this object
    Ref<VehicleController> vehicle; ///< the controller of the bus (tagged "Player")

    void Start() override;
    void Update() override;

    void SwitchGear();
    /// Button handler: below 0.5 goes to 1, anything else to 0.
    void ChangeSliderValue();

    const InvokeTable& Invokables() const override;
};

} // namespace citybus
