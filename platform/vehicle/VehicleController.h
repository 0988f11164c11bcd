#pragma once

#include "platform/Component.h"
#include "platform/RaycastWheel.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleTuning.h"

#include <array>
#include <cstddef>

namespace citybus {

class Rigidbody;

/// Drives the object's `Rigidbody` on four raycast wheels with an automatic gearbox: front wheels
/// steer, rear wheels drive. It acts just before every physics step, enabled or not: disabled, it
/// ignores `input` and brakes to a stop. The engine starts off.
///
/// Gearbox: in drive, `throttle` pulls and `brake` brakes; a brake pressed anew at a standstill
/// selects reverse, where the pedals swap roles, and a throttle pressed anew at a standstill selects
/// drive again. Holding the brake through a stop does not select reverse.
class VehicleController : public ComponentOf<VehicleController> {
    CITYBUS_COMPONENT(VehicleController)
public:
    static constexpr std::size_t kWheelCount = 4; ///< front left, front right, rear left, rear right

    // Scene contract.
    VehicleTuning tuning;

    /// Written by the driver's controls every frame.
    VehicleInput input;

    VehicleController() = default;
    /// A clone keeps the tuning and starts with its own engine, gearbox and wheels.
    VehicleController(const VehicleController& other) : ComponentOf(other), tuning(other.tuning) {}

    bool IsEngineRunning() const { return m_engineRunning; }
    void KillOrStartEngine() { m_engineRunning = !m_engineRunning; }
    /// 1 in drive, -1 in reverse.
    int GetDriveDirection() const { return m_driveDirection; }
    /// km/h, the body's speed in any direction.
    float GetSpeedKmh() const;
    /// m/s along the bus's heading; negative while rolling backwards.
    float GetForwardSpeed() const;
    /// Where each wheel is for drawing, as of the last step, including steering and spin.
    WheelState GetWheelState(std::size_t wheel) const;
    /// The front wheels' steering now, in degrees; positive is right.
    float GetSteerAngleDegrees() const;

    const InvokeTable& Invokables() const override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPhysicsStep(float seconds);
    bool EnsureWheels(PhysicsWorld& world, Rigidbody& body);
    void ShiftGear(const VehicleInput& pedals, float forwardSpeed);
    void ApplyResistance(Rigidbody& body, float forwardSpeed);

    bool m_engineRunning = false;
    int m_driveDirection = 1;
    float m_steerAngle = 0.0f; ///< radians, of a wheel midway between the front wheels; positive is right
    VehicleInput m_lastPedals; ///< the pedals as of the previous step, to see a fresh press
    WheelSetHandle m_wheels;
    VehicleTuning m_builtTuning; ///< the tuning the wheels were made with
    bool m_tuningReported = false;
    bool m_bodyReported = false;
};

} // namespace citybus
