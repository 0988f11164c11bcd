#pragma once

#include "platform/RaycastWheel.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <span>
#include <vector>

namespace citybus {

/// Raycast wheels under one chassis body, on btRaycastVehicle. The world updates them just before
/// its solver runs, so their impulses and gravity meet in the same step and a resting chassis
/// reads a velocity of zero.
class BulletWheelSet {
public:
    BulletWheelSet(btDynamicsWorld& world, btRigidBody& chassis, std::span<const WheelSetup> wheels);
    BulletWheelSet(const BulletWheelSet&) = delete;
    BulletWheelSet& operator=(const BulletWheelSet&) = delete;

    /// Suspension, drive, brakes and grip for one step; nothing while the chassis is not dynamic.
    void Update(float seconds);
    void SetControl(std::size_t wheel, const WheelControl& control);
    WheelState GetState(std::size_t wheel) const;
    std::size_t Count() const { return m_controls.size(); }
    const btRigidBody& Chassis() const { return *m_chassis; }

private:
    /// Casts against solid shapes only and never against the chassis's own colliders.
    class Raycaster : public btVehicleRaycaster {
    public:
        Raycaster(btDynamicsWorld& world, int owner) : m_world(&world), m_owner(owner) {}
        void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    private:
        btDynamicsWorld* m_world;
        int m_owner;
    };

    btRigidBody* m_chassis;
    Raycaster m_raycaster;
    btRaycastVehicle::btVehicleTuning m_tuning;
    btRaycastVehicle m_vehicle;
    std::vector<WheelControl> m_controls;
};

} // namespace citybus
