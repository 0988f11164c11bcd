#pragma once

namespace citybus {

/// A per-scene service (the physics world, …) created with the scene on first use and
/// destroyed after the scene's objects.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// One fixed step of `seconds`, after every component's FixedUpdate.
    virtual void FixedStep(float seconds) { (void)seconds; }
};

} // namespace citybus
