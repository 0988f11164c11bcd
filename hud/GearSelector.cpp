/*
 * Shows one of two gear images by the vehicle's drive direction, read each frame, and flips a
 * scrollbar through a named handler. The two do not feed each other: the images follow the
 * vehicle, not the bar.
 */
#include "hud/GearSelector.h"

#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Logger.h"
#include "platform/Scene.h"

#include <string_view>

namespace citybus {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr int kForward = 1;        ///< the vehicle's drive direction in drive
constexpr float kBarMiddle = 0.5f; ///< scrollbar values below this flip to the top end
} // namespace

void GearSelector::Start() {
    GearBar = GetComponent<Scrollbar>();
    const GameObject* bus = GetScene().FindWithTag(kPlayerTag);
    // Nothing here repeats this lookup, so a bus that appears after the start is not picked up.
    vehicle = bus ? bus->GetComponent<VehicleController>() : nullptr;
    if (!vehicle)
        GetLog().Error("GearSelector: no VehicleController on an active object tagged \"Player\"; "
                       "the gear images stay as they are");
}

void GearSelector::Update() { SwitchGear(); }

void GearSelector::SwitchGear() {
    const VehicleController* controller = vehicle.Get();
    if (!controller) return;
    const bool forward = controller->GetDriveDirection() == kForward;
    GearUpwards->GetGameObject().SetActive(forward);
    GearDownwards->GetGameObject().SetActive(!forward);
}

void GearSelector::ChangeSliderValue() {
    CITYBUS_ASSERT(GearBar, "GearSelector: its object has no Scrollbar");
    // A value of 0.3 goes to 1 and exactly 0.5 goes to 0, so repeated calls alternate between the
    // ends.
    GearBar->SetValue(GearBar->value < kBarMiddle ? 1.0f : 0.0f);
}

const InvokeTable& GearSelector::Invokables() const {
    // Built on the first call and shared by all instances, which keeps the returned reference
    // valid.
    static const InvokeTable table{
        InvokableOf<GearSelector>::Of("ChangeSliderValue", &GearSelector::ChangeSliderValue)};
    return table;
}

} // namespace citybus
