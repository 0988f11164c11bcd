/*
 * Turns the driver's pedals and steering into wheel forces, brakes and angles just before each
 * physics step. Awake registers the step listener and OnDestroy removes it together with the
 * wheels. Each step first makes sure that wheels matching the current tuning exist, then picks the
 * gear, works out the forces, eases the steering and finally adds rolling resistance and air drag
 * to the body. Gear direction, steering angle and the previous pedals carry over from one step to
 * the next.
 */
#include "platform/vehicle/VehicleController.h"

#include "platform/GameObject.h"
#include "platform/Logger.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace citybus {

namespace {

constexpr float kGravity = 9.81f;   ///< m/s²
constexpr float kStandstill = 0.3f; ///< m/s; slower than this counts as stopped
constexpr float kRollingSoftening =
    0.5f; ///< m/s over which rolling resistance builds up, so it never flips sign at rest
constexpr float kGovernorFadeKmh = 8.0f; ///< km/h below top speed where the engine starts to fade

// Clamping alone would let NaN through to the forces, so a value that is not finite counts as a
// released pedal.
float Pedal(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

// The engine's share of its force at a speed (km/h, in the gear's direction): full up to the fade,
// nothing at the top.
float Governor(float speedKmh, float topKmh) {
    // With a top speed of 80 km/h this gives 1 up to 72, 0.5 at 76 and 0 from 80. A top speed
    // below 8 km/h fades over its whole range, so there is still full force at rest. Rolling
    // against the gear makes the speed negative and clamps to 1.
    return std::clamp((topKmh - speedKmh) / std::min(kGovernorFadeKmh, topKmh), 0.0f, 1.0f);
}

} // namespace

float VehicleController::GetSpeedKmh() const {
    const Rigidbody* body = GetComponent<Rigidbody>();
    return body ? glm::length(body->GetVelocity()) * 3.6f : 0.0f;
}

// Projects the velocity on the heading, so sideways sliding adds nothing.
float VehicleController::GetForwardSpeed() const {
    const Rigidbody* body = GetComponent<Rigidbody>();
    return body ? glm::dot(body->GetVelocity(), GetTransform().Forward()) : 0.0f;
}

WheelState VehicleController::GetWheelState(std::size_t wheel) const {
    const PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>();
    return world ? world->GetWheelState(m_wheels, wheel) : WheelState{};
}

float VehicleController::GetSteerAngleDegrees() const { return glm::degrees(m_steerAngle); }

const InvokeTable& VehicleController::Invokables() const {
    static const InvokeTable table{
        InvokableOf<VehicleController>::Of("KillOrStartEngine", &VehicleController::KillOrStartEngine)};
    return table;
}

void VehicleController::Awake() {
    // Mass and centre of mass before the body's first step.
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->mass = tuning.mass;
        body->centerOfMass = {0.0f, tuning.centerOfMassHeight, 0.0f};
    }
    // The listener captures `this`, so it must be removed before the object goes away; passing
    // `*this` as its owner lets OnDestroy do that.
    GetScene().GetSystem<PhysicsWorld>().AddStepListener(*this,
                                                         [this](float seconds) { OnPhysicsStep(seconds); });
}

void VehicleController::OnDestroy() {
    if (PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>()) {
        world->RemoveWheels(m_wheels);
        world->RemoveStepListeners(*this);
    }
}

// Returns true when the wheels stand and match the tuning. A tuning changed while running is
// noticed at the next step and rebuilds them.
bool VehicleController::EnsureWheels(PhysicsWorld& world, Rigidbody& body) {
    if (world.HasWheels(m_wheels) && tuning == m_builtTuning) return true;
    // The old wheels go before the check, so a bad tuning leaves the vehicle with none instead of
    // driving on outdated ones.
    world.RemoveWheels(m_wheels);
    if (const std::string problem = tuning.Check(); !problem.empty()) {
        // Logged once, not at every step; the flag clears when a tuning passes the check.
        if (!m_tuningReported)
            GetLog().Error("VehicleController on " + GetGameObject().Path() + ": tuning " + problem +
                           "; the vehicle is not driven");
        m_tuningReported = true;
        return false;
    }
    m_tuningReported = false;
    body.mass = tuning.mass;
    body.centerOfMass = {0.0f, tuning.centerOfMassHeight, 0.0f};
    const float halfBase = 0.5f * tuning.wheelBase;
    const float halfTrack = 0.5f * tuning.trackWidth;
    const float height = tuning.ConnectionHeight();
    std::array<WheelSetup, kWheelCount> wheels;
    // In the body's space, x is right and z is forward. The order matters: the first two are
    // steered below, and OnPhysicsStep addresses the wheels by these indexes.
    const glm::vec3 places[kWheelCount] = {{-halfTrack, height, halfBase},
                                           {halfTrack, height, halfBase},
                                           {-halfTrack, height, -halfBase},
                                           {halfTrack, height, -halfBase}};
    for (std::size_t i = 0; i < kWheelCount; ++i) {
        WheelSetup& wheel = wheels[i];
        wheel.connection = places[i];
        wheel.radius = tuning.wheelRadius;
        wheel.suspensionRestLength = tuning.suspensionRestLength;
        wheel.suspensionTravel = tuning.suspensionTravel;
        wheel.suspensionStiffness = tuning.suspensionStiffness;
        wheel.dampingCompression = tuning.dampingCompression;
        wheel.dampingRelaxation = tuning.dampingRelaxation;
        wheel.grip = tuning.tyreGrip;
        wheel.rollInfluence = tuning.rollInfluence;
        // Room for bumps: four times a wheel's share of the weight.
        wheel.maxSuspensionForce = tuning.mass * kGravity;
        wheel.steered = i < 2;
    }
    m_wheels = world.AddWheels(body, wheels);
    m_builtTuning = tuning;
    return world.HasWheels(m_wheels);
}

// Must run before `m_lastPedals` is updated, as a fresh press is a pedal that was at zero in the
// previous step. In drive at 0.1 m/s, a brake going from 0 to 0.6 selects reverse; one held since
// 5 m/s does not. The other pedal must be released.
void VehicleController::ShiftGear(const VehicleInput& pedals, float forwardSpeed) {
    if (std::abs(forwardSpeed) >= kStandstill) return;
    const bool freshBrake = pedals.brake > 0.0f && m_lastPedals.brake <= 0.0f;
    const bool freshThrottle = pedals.throttle > 0.0f && m_lastPedals.throttle <= 0.0f;
    if (m_driveDirection == 1 && freshBrake && pedals.throttle <= 0.0f)
        m_driveDirection = -1;
    else if (m_driveDirection == -1 && freshThrottle && pedals.brake <= 0.0f)
        m_driveDirection = 1;
}

void VehicleController::ApplyResistance(Rigidbody& body, float forwardSpeed) {
    const glm::vec3 forward = GetTransform().Forward();
    // Below 0.5 m/s the resistance shrinks with speed: at 0.25 m/s it is half, at rest zero.
    const float rolling = tuning.rollingResistance * tuning.mass * kGravity *
                          std::clamp(forwardSpeed / kRollingSoftening, -1.0f, 1.0f);
    glm::vec3 velocity = body.GetVelocity();
    // Drag ignores vertical motion, so it neither slows a fall nor damps the suspension's bounce.
    velocity.y = 0.0f;
    // Length times vector makes drag grow with the square of speed while pointing against the
    // motion.
    const glm::vec3 drag = -tuning.dragArea * glm::length(velocity) * velocity;
    body.AddForce(drag - rolling * forward);
}

void VehicleController::OnPhysicsStep(float seconds) {
    Rigidbody* body = GetComponent<Rigidbody>();
    PhysicsWorld& world = GetScene().GetSystem<PhysicsWorld>();
    if (!body || !body->IsActiveAndEnabled()) {
        if (!m_bodyReported)
            GetLog().Error("VehicleController on " + GetGameObject().Path() + " needs an enabled Rigidbody");
        m_bodyReported = true;
        return;
    }
    m_bodyReported = false;
    if (!EnsureWheels(world, *body)) return;

    const float forwardSpeed = GetForwardSpeed();
    // A disabled controller still gets this call; it then brakes fully and lets the steering
    // return to straight.
    const bool driving = IsEnabled();
    float engine = 0.0f;
    float brake = 0.0f;
    float steerTarget = 0.0f;
    bool handbrake = false;
    if (driving) {
        const VehicleInput pedals{Pedal(input.throttle), Pedal(input.brake),
                                  std::isfinite(input.steer) ? std::clamp(input.steer, -1.0f, 1.0f) : 0.0f,
                                  input.handbrake};
        // With the engine off the gear stays put but the pedals are still remembered, so a brake
        // already held when the engine starts is not a fresh press.
        if (m_engineRunning) ShiftGear(pedals, forwardSpeed);
        const bool forwardGear = m_driveDirection == 1;
        const float go = forwardGear ? pedals.throttle : pedals.brake;
        const float stop = forwardGear ? pedals.brake : pedals.throttle;
        if (m_engineRunning && !pedals.handbrake) {
            // Speed in the gear's own direction: reversing at -2 m/s gives +7.2 km/h, which the
            // governor compares with the reverse top speed.
            const float speedKmh = forwardSpeed * 3.6f * static_cast<float>(m_driveDirection);
            engine = forwardGear ? go * tuning.engineForce * Governor(speedKmh, tuning.topSpeedKmh)
                                 : -go * tuning.reverseForce * Governor(speedKmh, tuning.reverseTopSpeedKmh);
        }
        // With the engine off only the brake pedal does anything.
        brake = (m_engineRunning ? stop : pedals.brake) * tuning.brakeForce;
        // The handbrake also holds every wheel fully, whichever way the gearbox points.
        if (pedals.handbrake) brake = tuning.brakeForce;
        steerTarget = pedals.steer * glm::radians(tuning.steeringLockDegrees);
        handbrake = pedals.handbrake;
        m_lastPedals = pedals;
    } else {
        brake = tuning.brakeForce;
        // Forgets the pedals, so one already down when the controller is enabled again counts as
        // freshly pressed.
        m_lastPedals = VehicleInput{};
    }

    // The steering moves by a limited amount per step: at 60 degrees per second and a step of 0.02
    // s, at most 1.2 degrees.
    const float step = glm::radians(tuning.steeringRateDegrees) * seconds;
    m_steerAngle += std::clamp(steerTarget - m_steerAngle, -step, step);

    // Ackermann: both front wheels aim at the same turning centre on the rear axle's line.
    float leftSteer = m_steerAngle;
    float rightSteer = m_steerAngle;
    // Straight ahead the tangent is zero and the radius has no finite value, so tiny angles are
    // used as they are.
    if (std::abs(m_steerAngle) > 1e-4f) {
        const float radius = tuning.wheelBase / std::tan(m_steerAngle); // signed: positive turns right
        // The inner wheel turns more. With a wheel base of 6, a track of 2 and a radius of 12 to
        // the right, the left wheel gets atan(6/13), about 24.8 degrees, and the right atan(6/11),
        // about 28.6.
        leftSteer = std::atan(tuning.wheelBase / (radius + 0.5f * tuning.trackWidth));
        rightSteer = std::atan(tuning.wheelBase / (radius - 0.5f * tuning.trackWidth));
    }
    // The brake force is shared equally by four wheels, the extra handbrake force by the rear two.
    // A brake of 20000 with a handbrake force of 8000 gives 5000 at each front wheel and 9000 at
    // each rear one.
    const float wheelBrake = 0.25f * brake;
    const float rearBrake = wheelBrake + (handbrake ? 0.5f * tuning.handbrakeForce : 0.0f);
    world.SetWheelControl(m_wheels, 0, {0.0f, wheelBrake, leftSteer});
    world.SetWheelControl(m_wheels, 1, {0.0f, wheelBrake, rightSteer});
    world.SetWheelControl(m_wheels, 2, {0.5f * engine, rearBrake, 0.0f});
    world.SetWheelControl(m_wheels, 3, {0.5f * engine, rearBrake, 0.0f});
    ApplyResistance(*body, forwardSpeed);
}

} // namespace citybus
