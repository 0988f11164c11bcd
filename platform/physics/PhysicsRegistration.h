#pragma once

#include <cstdint>

namespace citybus {

class PhysicsWorld;

/// Where a component sits in its scene's physics world: the world, a slot and the slot's
/// generation, so a stale record is caught instead of aliasing a reused slot. A copy is empty,
/// so a component cloned by `Instantiate` registers afresh.
struct PhysicsRegistration {
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    PhysicsWorld* world = nullptr;
    std::uint32_t slot = kNoSlot;
    std::uint32_t generation = 0;

    PhysicsRegistration() = default;
    PhysicsRegistration(PhysicsWorld* w, std::uint32_t s, std::uint32_t g)
        : world(w), slot(s), generation(g) {}
    PhysicsRegistration(const PhysicsRegistration&) {}
    PhysicsRegistration& operator=(const PhysicsRegistration&) = delete;

    bool IsRegistered() const { return world != nullptr; }
    void Set(PhysicsWorld* w, std::uint32_t s, std::uint32_t g) {
        world = w;
        slot = s;
        generation = g;
    }
    void Clear() {
        world = nullptr;
        slot = kNoSlot;
        generation = 0;
    }
};

} // namespace citybus
