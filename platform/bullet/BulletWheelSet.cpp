/*
 * Turns the raycast vehicle of Bullet into a set of wheels under one chassis body. The constructor
 * copies each wheel's setup into the vehicle, and SetControl stores commands that Update hands
 * over before it runs suspension, drive and grip. During that run the vehicle calls back into the
 * raycaster to find the ground. GetState combines the results of the last Update with the
 * chassis's current transform.
 */
#include "platform/bullet/BulletWheelSet.h"

#include "platform/bullet/BulletMath.h"

#include <glm/gtc/quaternion.hpp>

namespace citybus {

namespace {
constexpr int kRightAxis = 0;
constexpr int kUpAxis = 1;
constexpr int kForwardAxis = 2;

// With this axle Bullet's forward friction direction is +Z, so positive engine force drives forward.
const btVector3 kAxle(-1.0f, 0.0f, 0.0f);
const btVector3 kDown(0.0f, -1.0f, 0.0f);

class SolidRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    SolidRayCallback(const btVector3& from, const btVector3& to, int owner)
        : ClosestRayResultCallback(from, to), m_owner(owner) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Skips whatever carries the chassis's user index, so the chassis needs an index its
        // ground does not share. Triggers have no contact response, so a wheel's ray passes
        // through them.
        if (object->getUserIndex() == m_owner || !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

private:
    int m_owner;
};
} // namespace

void* BulletWheelSet::Raycaster::castRay(const btVector3& from, const btVector3& to,
                                         btVehicleRaycasterResult& result) {
    SolidRayCallback callback(from, to, m_owner);
    m_world->rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    // The vehicle gets the spring length from this: with rest length 0.3 and radius 0.5 the ray is
    // 0.8 long, so a fraction of 0.75 is 0.6, less the radius 0.1, before the travel limits.
    result.m_distFraction = callback.m_closestHitFraction;
    // Only tested for null: the vehicle grips on a fixed ground body of its own.
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
}

BulletWheelSet::BulletWheelSet(btDynamicsWorld& world, btRigidBody& chassis,
                               std::span<const WheelSetup> wheels)
    : m_chassis(&chassis), m_raycaster(world, chassis.getUserIndex()),
      m_vehicle(m_tuning, &chassis, &m_raycaster), m_controls(wheels.size()) {
    m_vehicle.setCoordinateSystem(kRightAxis, kUpAxis, kForwardAxis);
    for (const WheelSetup& setup : wheels) {
        // One tuning serves all wheels in turn, as addWheel copies its values into the new wheel.
        m_tuning.m_suspensionStiffness = setup.suspensionStiffness;
        m_tuning.m_suspensionCompression = setup.dampingCompression;
        m_tuning.m_suspensionDamping = setup.dampingRelaxation;
        m_tuning.m_maxSuspensionTravelCm = setup.suspensionTravel * 100.0f;
        m_tuning.m_frictionSlip = setup.grip;
        m_tuning.m_maxSuspensionForce = setup.maxSuspensionForce;
        btWheelInfo& wheel =
            m_vehicle.addWheel(ToBullet(setup.connection), kDown, kAxle, setup.suspensionRestLength,
                               setup.radius, m_tuning, setup.steered);
        // Not part of the tuning, so it is set on the wheel itself, before another addWheel can
        // move the array this reference points into.
        wheel.m_rollInfluence = setup.rollInfluence;
    }
    // Starts each spring at its rest length, which GetState reports until the first Update.
    m_vehicle.resetSuspension();
}

void BulletWheelSet::Update(float seconds) {
    if (m_chassis->isStaticOrKinematicObject()) return; // a held chassis neither springs nor grips
    for (int i = 0; i < m_vehicle.getNumWheels(); ++i) {
        const WheelControl& control = m_controls[static_cast<std::size_t>(i)];
        m_vehicle.applyEngineForce(control.engineForce, i);
        // Bullet takes the brake as the largest impulse the wheel may use in one step.
        m_vehicle.setBrake(control.brakeForce * seconds, i);
        m_vehicle.setSteeringValue(control.steerAngle, i);
    }
    m_vehicle.updateVehicle(seconds);
}

void BulletWheelSet::SetControl(std::size_t wheel, const WheelControl& control) {
    // The control holds for each later Update until replaced; an index out of range is ignored.
    if (wheel < m_controls.size()) m_controls[wheel] = control;
}

WheelState BulletWheelSet::GetState(std::size_t wheel) const {
    WheelState state;
    if (wheel >= m_controls.size()) return state;
    const btWheelInfo& info = m_vehicle.getWheelInfo(static_cast<int>(wheel));
    const btTransform& chassis = m_chassis->getCenterOfMassTransform();
    const btVector3 hardPoint = chassis(info.m_chassisConnectionPointCS);
    // A direction takes only the chassis's rotation, while the hard point above needs its position
    // too.
    const btVector3 down = chassis.getBasis() * info.m_wheelDirectionCS;
    const float length = info.m_raycastInfo.m_suspensionLength;
    const glm::quat steer = glm::angleAxis(info.m_steering, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat spin = glm::angleAxis(info.m_rotation, glm::vec3(1.0f, 0.0f, 0.0f));
    state.pose.position = ToGlm(hardPoint + down * length);
    // Applied right to left: spin about the axle, then steer, then the chassis's turn. With spin
    // and steer swapped, the axle would not follow the steering.
    state.pose.rotation = glm::normalize(ToGlm(chassis.getRotation()) * steer * spin);
    state.spin = info.m_rotation;
    state.suspensionLength = length;
    state.grounded = info.m_raycastInfo.m_isInContact;
    return state;
}

} // namespace citybus
