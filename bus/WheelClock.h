#pragma once

#include "platform/SceneSystem.h"

#include <cstdint>
#include <vector>

namespace citybus {

class Scene;
class WheelRotation;

/// Counts the frames in which scenery wheels turn (every frame the game manager has not frozen
/// time), so a wheel knows its turn without being called each frame. Before a frame is drawn it
/// brings every wheel's drawn rotation up to date; headless nothing draws and no wheel is touched.
class WheelClock : public SceneSystem {
public:
    explicit WheelClock(Scene& scene) : m_scene(&scene) {}

    /// Turning frames so far, this frame's included once the Update pass is over.
    std::int64_t Frames() const { return m_frames; }

    void FrameUpdate() override;
    void BeforeDraw() override;

private:
    Scene* m_scene;
    std::int64_t m_frames = 0;
    // The wheels as last found, kept while the scene's components stay the same.
    std::vector<WheelRotation*> m_wheels;
    std::uint64_t m_wheelsVersion = 0; ///< 0: never found (the scene counts from 1)
};

} // namespace citybus
