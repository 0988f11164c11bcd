#include "app/PlayerControls.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/vehicle/SteeringSettings.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/widgets/RectTransform.h"
#include "scenes/ScenePaths.h"
#include "state/GameSettings.h"

#include <algorithm>
#include <string>

namespace citybus {

namespace {

/// The on-screen control at `path` when it is showing.
GameObject* Shown(Application& app, const std::string& path) {
    GameObject* object = app.GetScene().FindByPath(path);
    return object && object->IsActiveInHierarchy() ? object : nullptr;
}

/// Whether any held pointer is on the on-screen control at `path`.
bool Held(Application& app, const std::string& path) {
    GameObject* object = Shown(app, path);
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    const Input& input = app.GetInput();
    for (std::size_t i = 0; i < Input::kMaxPointers; ++i) {
        const Pointer& pointer = input.GetPointer(i);
        if (pointer.present && pointer.held && rect->Contains({pointer.x, pointer.y})) return true;
    }
    return false;
}

/// The steer of the scheme's own control: the buttons, the wheel, or the tilt.
float SchemeSteer(Application& app, const std::string& controls) {
    const SteeringSettings& scheme = app.Slot<SteeringSettings>();
    const Input& input = app.GetInput();
    const float stick = input.HasGamepad() ? input.GetAxis(GamepadAxis::LeftX) : 0.0f;
    if (scheme.wheelSteering) {
        GameObject* object = Shown(app, controls + "SteeringWheel");
        SteeringWheel* wheel = object ? object->GetComponent<SteeringWheel>() : nullptr;
        return (wheel ? wheel->Follow(input) : 0.0f) + stick;
    }
    // Without an accelerometer the stick stands in for it.
    if (scheme.tiltSteering) return input.GetTilt().value_or(stick);
    float steer = stick;
    if (Held(app, controls + "SteerLeft")) steer -= 1.0f;
    if (Held(app, controls + "SteerRight")) steer += 1.0f;
    return steer;
}

} // namespace

void ApplyPlayerControls(Application& app) {
    if (app.GetScene().GetName() != "GamePlay") return;
    GameObject* bus = app.GetScene().FindWithTag("Player");
    VehicleController* vehicle = bus ? bus->GetComponent<VehicleController>() : nullptr;
    if (!vehicle) return;
    const Input& input = app.GetInput();
    const std::string controls = std::string(paths::kDrivingControls) + "/Controls/";
    VehicleInput pedals;
    pedals.throttle = input.GetKey(Key::Up) || Held(app, controls + "Throttle") ? 1.0f : 0.0f;
    pedals.brake =
        input.GetKey(Key::Down) || input.GetKey(Key::Brake) || Held(app, controls + "Brake") ? 1.0f : 0.0f;
    float steer = SchemeSteer(app, controls);
    if (input.GetKey(Key::Left)) steer -= 1.0f;
    if (input.GetKey(Key::Right)) steer += 1.0f;
    if (input.HasGamepad()) {
        pedals.throttle = std::max(pedals.throttle, input.GetAxis(GamepadAxis::RightTrigger));
        pedals.brake = std::max(pedals.brake, input.GetAxis(GamepadAxis::LeftTrigger));
    }
    // The setting scales the keys' and the stick's steer alike: below 100 % a full press turns less.
    const float sensitivity = static_cast<float>(app.Slot<GameSettings>().steeringSensitivity) / 100.0f;
    pedals.steer = std::clamp(steer * sensitivity, -1.0f, 1.0f);
    vehicle->input = pedals;
}

void PauseOnFocusLoss(Application& app, bool focused) {
    if (focused || app.GetScene().GetName() != "GamePlay") return;
    if (app.HasButton(paths::kPauseButton)) app.QueueButtonPress(paths::kPauseButton);
}

} // namespace citybus
