#pragma once

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Ground.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestApp.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace citybus::test {

/// Builds a default city bus on flat ground: origin on the ground, a 12 m body box.
inline GameObject& MakeBus(Scene& scene, const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject& bus = scene.CreateObject("Bus");
    bus.SetTag("Player");
    bus.GetTransform().SetPosition(position);
    bus.AddComponent<Rigidbody>();
    BoxCollider& body = bus.AddComponent<BoxCollider>();
    body.center = {0.0f, 1.75f, 0.0f};
    body.size = {2.55f, 2.9f, 12.0f};
    bus.AddComponent<VehicleController>();
    return bus;
}

/// 1.2 km of ground in 100 m tiles, and helpers to drive on it one physics step per frame.
class BusTest : public TestApp {
protected:
    static constexpr float kStep = GameTime::kFixedDeltaTime;

    void SetUp() override {
        BuildEmpty();
        GroundSettings ground;
        ground.extent = glm::vec2(1200.0f);
        ground.tileSize = 100.0f;
        CreateGround(scene(), ground);
    }

    VehicleController& Bus(const glm::vec3& position = {0.0f, 0.0f, -550.0f}) {
        bus = &MakeBus(scene(), position);
        controller = bus->GetComponent<VehicleController>();
        body = bus->GetComponent<Rigidbody>();
        StepSeconds(1.0f, kStep); // settle on the springs
        return *controller;
    }
    void Drive(float seconds, const VehicleInput& input) {
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i) {
            controller->input = input;
            StepFrames(1, kStep);
        }
    }
    float SpeedKmh() const { return controller->GetForwardSpeed() * 3.6f; }
    /// Holds a speed with the pedals, as a driver would, while steering.
    void Cruise(float kmh, float steer, float seconds) {
        Drive(0.0f, {});
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i)
            Hold(kmh, steer);
    }
    void Hold(float kmh, float steer) {
        const float error = kmh - SpeedKmh();
        controller->input = {std::clamp(error * 0.3f, 0.0f, 1.0f), error < -2.0f ? 0.2f : 0.0f, steer, false};
        StepFrames(1, kStep);
    }
    /// Degrees the body leans sideways.
    float RollDegrees() const {
        return glm::degrees(std::asin(std::clamp(bus->GetTransform().Right().y, -1.0f, 1.0f)));
    }

    GameObject* bus = nullptr;
    VehicleController* controller = nullptr;
    Rigidbody* body = nullptr;
};

} // namespace citybus::test
