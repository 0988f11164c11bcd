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
#include <cmath>
#include <string>

namespace citybus {

namespace {

constexpr float kKeyBuildRate = 1.6f;    ///< steer per second while a key is held
constexpr float kKeyReturnRate = 3.0f;   ///< steer per second back to centre
constexpr float kKeyLockFadeKmh = 80.0f; ///< km/h at which the keys' lock has fallen to its least
constexpr float kKeyLockAtSpeed = 0.45f; ///< the least share of full lock the keys give

/// The keys' steer between frames.
struct KeySteering {
    float value = 0.0f;
};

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

/// The keys' share of the steer: it builds up while a key is held and returns to centre without,
/// at rates that give a bus time to turn; at speed full lock is not needed and would tip it.
float KeySteer(Application& app, float wanted, float speedKmh) {
    float& steer = app.Slot<KeySteering>().value;
    const float lock = std::clamp(1.0f - speedKmh / kKeyLockFadeKmh, kKeyLockAtSpeed, 1.0f);
    const float target = wanted * lock;
    const bool returning = std::abs(target) < std::abs(steer) || target * steer < 0.0f;
    const float rate = (returning ? kKeyReturnRate : kKeyBuildRate) * app.GetTime().GetUnscaledDeltaTime();
    steer += std::clamp(target - steer, -rate, rate);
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
    pedals.brake = input.GetKey(Key::Down) || Held(app, controls + "Brake") ? 1.0f : 0.0f;
    // Space holds the bus where it is: never a pedal, which in reverse would drive it backwards.
    pedals.handbrake = input.GetKey(Key::Brake);
    float keys = 0.0f;
    if (input.GetKey(Key::Left)) keys -= 1.0f;
    if (input.GetKey(Key::Right)) keys += 1.0f;
    float steer = SchemeSteer(app, controls) + KeySteer(app, keys, std::abs(vehicle->GetSpeedKmh()));
    if (input.HasGamepad()) {
        pedals.throttle = std::max(pedals.throttle, input.GetAxis(GamepadAxis::RightTrigger));
        pedals.brake = std::max(pedals.brake, input.GetAxis(GamepadAxis::LeftTrigger));
        pedals.handbrake = pedals.handbrake || input.GetGamepadButton(GamepadButton::East);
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
