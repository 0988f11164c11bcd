/*
 * Times fixed physics steps in two benchmarks. One steps a driven bus on tiled ground once it has
 * settled; the other drops a lattice of boxes first through PhysicsWorld, then through a bare
 * Bullet world, and reports the difference as overhead. Both sides take box positions, ground size
 * and step length from the same helper and constants, so a change to the scene in BuildBoxes needs
 * its match in RawBullet.
 */
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Ground.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace citybus {
namespace {

constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 100; ///< 2 s from the drop: falling, landing, piling up
constexpr float kGroundExtent = 200.0f;
constexpr float kTile = 50.0f;

// Box i of a lattice that drops onto the ground and piles up.
glm::vec3 LatticePlace(int i, int count) {
    // The smallest cube that holds `count` boxes, filled along x, then z, then upwards. For 100
    // boxes the side is 5, since the cube root is about 4.64; box 37 gets x 2, z 2, y 1 and so
    // starts at (0, 2.6, 0).
    const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(count))));
    const int x = i % side;
    const int z = (i / side) % side;
    const int y = i / (side * side);
    return {1.6f * static_cast<float>(x - side / 2), 1.0f + 1.6f * static_cast<float>(y),
            1.6f * static_cast<float>(z - side / 2)};
}

void BuildBoxes(Scene& scene, int count) {
    GroundSettings ground;
    ground.extent = glm::vec2(kGroundExtent);
    ground.tileSize = kTile;
    CreateGround(scene, ground);
    for (int i = 0; i < count; ++i) {
        GameObject& box = scene.CreateObject("Box");
        box.GetTransform().SetPosition(LatticePlace(i, count));
        // Bullet's default angular damping is zero and RawBullet leaves it so; the two sides have
        // to agree for the times to compare.
        box.AddComponent<Rigidbody>().angularDamping = 0.0f;
        box.AddComponent<BoxCollider>();
    }
}

/// The same ground and boxes straight on Bullet, to see what our layer adds.
class RawBullet {
public:
    explicit RawBullet(int count)
        : m_tileShape(btVector3(0.5f * kTile, 0.5f, 0.5f * kTile)), m_boxShape(btVector3(0.5f, 0.5f, 0.5f)) {
        m_world.setGravity(btVector3(0.0f, PhysicsWorld::kGravity, 0.0f));
        // 200 / 50 gives 4 tiles a side, 16 in all. The cast drops any fraction, so the extent has
        // to stay a multiple of the tile size for full cover.
        const int tiles = static_cast<int>(kGroundExtent / kTile);
        for (int x = 0; x < tiles; ++x)
            for (int z = 0; z < tiles; ++z) {
                btTransform pose = btTransform::getIdentity();
                // Tile centres run from -75 to 75, which centres the ground on the origin. At y
                // -0.5 with a half height of 0.5, the tops lie at y = 0.
                pose.setOrigin(btVector3((static_cast<float>(x) + 0.5f) * kTile - 0.5f * kGroundExtent, -0.5f,
                                         (static_cast<float>(z) + 0.5f) * kTile - 0.5f * kGroundExtent));
                // Mass 0 makes a body static in Bullet, so the tiles stay put.
                Add(0.0f, m_tileShape, pose);
            }
        btVector3 inertia;
        // Bullet takes the inertia as given, and a zero one would stop the boxes from turning. A
        // unit cube of mass 1 gets 1/6 about each axis.
        m_boxShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < count; ++i) {
            const glm::vec3 place = LatticePlace(i, count);
            btTransform pose = btTransform::getIdentity();
            pose.setOrigin(btVector3(place.x, place.y, place.z));
            Add(1.0f, m_boxShape, pose, inertia);
        }
    }
    // m_bodies is declared last and so destroyed first; without the removal the world would be
    // left holding pointers to freed bodies.
    ~RawBullet() {
        for (auto& body : m_bodies)
            m_world.removeRigidBody(body.get());
    }
    void Step() { m_world.stepSimulation(kStep, 1, kStep); }

private:
    void Add(float mass, btCollisionShape& shape, const btTransform& pose,
             const btVector3& inertia = {0, 0, 0}) {
        m_bodies.push_back(std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia));
        // With no motion state the pose has to be set by hand, and before the body is added, since
        // adding it computes its bounds in the broadphase.
        m_bodies.back()->setWorldTransform(pose);
        m_world.addRigidBody(m_bodies.back().get());
    }

    // Order matters: the world keeps pointers to the four members before it, which must be built
    // earlier and destroyed later.
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher{&m_configuration};
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world{&m_dispatcher, &m_broadphase, &m_solver, &m_configuration};
    btBoxShape m_tileShape;
    btBoxShape m_boxShape;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
};

template <class Step> double SecondsFor(Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kStepsPerRun; ++i)
        step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bus driving circles on tiled ground: its step as the game pays for it.
void BusAlone(benchmark::State& state) {
    Application app(ApplicationOptions{1, false, false});
    app.GetSceneManager().Register("bench", [](Scene& scene) {
        GroundSettings ground;
        ground.extent = glm::vec2(kGroundExtent);
        ground.tileSize = kTile;
        CreateGround(scene, ground);
        GameObject& bus = scene.CreateObject("Bus");
        bus.AddComponent<Rigidbody>();
        BoxCollider& shape = bus.AddComponent<BoxCollider>();
        shape.center = {0.0f, 1.75f, 0.0f};
        // With the centre at 1.75, a height of 2.9 puts the underside 0.3 above the object's
        // origin.
        shape.size = {2.55f, 2.9f, 12.0f};
        VehicleController& controller = bus.AddComponent<VehicleController>();
        controller.KillOrStartEngine();
        controller.input = {0.4f, 0.0f, 0.6f, false};
    });
    app.LoadScene("bench");
    // Stepping the system directly, not through Application::Step, keeps the rest of the frame out
    // of the timing.
    PhysicsWorld& world = app.GetScene().GetSystem<PhysicsWorld>();
    for (int i = 0; i < 500; ++i) // settle into the circle
        world.FixedStep(kStep);
    for (auto _ : state)
        world.FixedStep(kStep);
}
BENCHMARK(BusAlone)->Unit(benchmark::kMicrosecond);

// Boxes dropped in a lattice, 100 steps from the drop, through our world and straight on Bullet.
void DynamicBodies(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double ours = 0.0;
    double bullet = 0.0;
    for (auto _ : state) {
        auto app = std::make_unique<Application>(ApplicationOptions{1, false, false});
        app->GetSceneManager().Register("bench", [count](Scene& scene) { BuildBoxes(scene, count); });
        app->LoadScene("bench");
        PhysicsWorld& world = app->GetScene().GetSystem<PhysicsWorld>();
        const double oursRun = SecondsFor([&] { world.FixedStep(kStep); });
        // The application is gone before the Bullet world is built, so `world` must not be used
        // from here on.
        app.reset();
        RawBullet raw(count);
        const double bulletRun = SecondsFor([&] { raw.Step(); });
        ours += oursRun;
        bullet += bulletRun;
        // Building both worlds happens inside the loop, so the time is set by hand and covers our
        // steps alone; Bullet's share shows only in the counters.
        state.SetIterationTime(oursRun / kStepsPerRun);
    }
    const double runs = static_cast<double>(state.iterations()) * kStepsPerRun;
    state.counters["ours_ms/step"] = 1000.0 * ours / runs;
    state.counters["bullet_ms/step"] = 1000.0 * bullet / runs;
    // Relative to Bullet's time: 1.2 s against 1.0 s gives 20, and a negative figure means our
    // side was faster.
    state.counters["overhead_%"] = 100.0 * (ours - bullet) / bullet;
}
// Each iteration reports its time per step; a fixed count of runs keeps the whole bench short.
BENCHMARK(DynamicBodies)->Arg(100)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DynamicBodies)->Arg(1000)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace citybus
