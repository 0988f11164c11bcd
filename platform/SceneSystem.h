#pragma once

namespace citybus {

/// A per-scene service (the physics world, …) created with the scene on first use and
/// destroyed after the scene's objects.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// One fixed step of `seconds`, after every component's FixedUpdate.
    virtual void FixedStep(float seconds) { (void)seconds; }
    /// Once a frame, after every component's Update.
    virtual void FrameUpdate() {}
    /// Before a frame is drawn: only where something draws (a window), never headless.
    virtual void BeforeDraw() {}
};

} // namespace citybus
