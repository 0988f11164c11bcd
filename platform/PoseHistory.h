#pragma once

#include "platform/Pose.h"
#include "platform/Ref.h"
#include "platform/SceneSystem.h"
#include "platform/Transform.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <unordered_map>

namespace citybus {

class Scene;

/// Where things are drawn between physics steps. The simulation moves bodies at 0.02 s steps
/// while the screen shows 60 or more frames a second; drawing each thing at its pose of the last
/// step makes it stand still every fifth frame. This keeps, for every transform the renderer asks
/// about, its world pose at the last two steps, and gives the pose blended between them by how far
/// the clock has run past the last step. Something moved outside the steps (in Update, a teleport,
/// a camera following the bus) is drawn where it stands. Only drawing and cameras read it: the
/// simulation and game code keep the exact pose of the transform.
class PoseHistory : public SceneSystem {
public:
    explicit PoseHistory(Scene& scene);

    /// The application calls these before a frame's fixed steps (what moved since then moved
    /// outside them) and at the end of every fixed step, after the physics.
    void BeforeFixedSteps();
    void AfterFixedStep();

    /// The world matrix to draw `transform` with this frame; exactly `LocalToWorld()` at a step.
    glm::mat4 DrawnMatrix(const Transform& transform);
    /// The world position and rotation to draw `transform` with this frame (cameras).
    Pose DrawnPose(const Transform& transform);

    std::size_t TrackedCount() const { return m_records.size(); }

private:
    struct Record {
        Ref<Transform> transform;
        std::uint64_t stamp = 0; ///< the transform's chain stamp at the last step
        bool moving = false;     ///< it moved during the last step: the two poses differ
        bool movedOutside = false;
        std::int64_t lastUsedFrame = 0;
        glm::mat4 matrix{1.0f};  ///< at the last step
        glm::vec3 position[2]{}; ///< at the step before the last, and at the last
        glm::quat rotation[2]{};
        glm::vec3 scale[2]{};
    };
    Record& RecordFor(const Transform& transform);
    /// Whether the record's two poses apply now; false for what moved since the last step.
    bool Blends(Record& record, const Transform& transform);
    float Fraction() const;

    Scene* m_scene;
    std::unordered_map<const Transform*, Record> m_records;
};

} // namespace citybus
