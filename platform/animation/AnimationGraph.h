#pragma once

#include "platform/Ref.h"
#include "platform/Transform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace citybus {

class Animator;

/// A figure's arms and legs, each a child whose origin is its joint: they swing about their own
/// X axes in step with the walk, and fold forwards when seated. Empty paths are left alone.
struct LimbSet {
    std::string legLeft, legRight, armLeft, armRight;
    float swingDegrees = 28.0f;      ///< leg swing either way at a brisk 1.4 m/s; arms swing less
    float strideLength = 1.4f;       ///< m walked per full swing cycle
    float seatedLegDegrees = -62.0f; ///< legs forwards (negative lifts them towards +Z) when seated
    float seatedArmDegrees = -28.0f;

    bool Empty() const { return legLeft.empty() && legRight.empty() && armLeft.empty() && armRight.empty(); }
};

/// A moving part of the animated object and the pose the scene built it in, which the graph
/// animates from.
struct AnimatedPart {
    Ref<Transform> transform;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasRest = false;

    /// For a clone's graph: the same rest pose (the clone's child was copied mid-animation), not bound yet.
    AnimatedPart ForClone() const;
};

/// The content behind one animator: which parameters and states exist and how they move the
/// object's transforms. Each animated object owns its own graph; settings are public fields the
/// scene fills before handing the graph to `Animator::SetGraph`, run-time state is private.
class AnimationGraph {
public:
    virtual ~AnimationGraph() = default;

    /// A copy with the same settings and its run-time state at rest (for Instantiate).
    virtual std::unique_ptr<AnimationGraph> Clone() const = 0;
    virtual std::string_view GetName() const = 0;
    /// Adds the parameters this graph reads to the animator.
    virtual void DeclareParameters(Animator& animator) const = 0;
    virtual std::vector<std::string_view> States() const = 0;
    virtual std::string_view DefaultState() const = 0;
    /// One evaluation of `seconds` of scaled time: reads parameters, changes state, moves transforms.
    virtual void Update(Animator& animator, Transform& root, float seconds) = 0;
    /// `Animator::Play` jumped to `state`: a graph whose states are poses jumps to that pose.
    virtual void OnPlay(std::string_view state) { (void)state; }

    bool HasState(std::string_view state) const;

protected:
    /// The descendant of `root` at "Child/Grandchild"; `root` itself for an empty path.
    static Transform* FindChild(Transform& root, std::string_view path);
    /// Finds and keeps a part of the object, taking its rest pose the first time; a missing part is
    /// logged once and gives null.
    Transform* BindPart(Animator& animator, Transform& root, const std::string& path, AnimatedPart& part);
    /// Poses `limbs` for a walk at `speed` m/s over `seconds` (0 stands still), or seated; the
    /// swing's phase is kept in `phase` (radians) so the stride carries on across frames.
    void PoseLimbs(Animator& animator, Transform& root, const LimbSet& limbs, AnimatedPart (&parts)[4],
                   float& phase, float speed, float seconds, bool seated);
    /// `current` moved towards `target` by at most `maxStep`.
    static float MoveTowards(float current, float target, float maxStep);
    /// Eases 0..1 in and out, so parts start and stop softly.
    static float Ease(float t);

private:
    bool m_reportedMissing = false;
};

} // namespace citybus
