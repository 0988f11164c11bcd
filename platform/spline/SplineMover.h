#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace citybus {

class Transform;

/// Moves its object along a path of points at a steady speed of scaled time, facing along the
/// path. Only the Transform moves: a kinematic rigid body on the object follows because the
/// physics world syncs kinematic bodies from their transforms. It moves in the fixed step, so the
/// physics world sees the same motion at any frame rate and a frozen clock stops it.
class SplineMover : public ComponentOf<SplineMover> {
    CITYBUS_COMPONENT(SplineMover)
public:
    enum class EndMode {
        Loop,     ///< jump back to the first point
        PingPong, ///< turn round and drive back
        Stop,     ///< stay at the last point
    };

    // Scene wiring: the path (waypoint transforms win over points when both are set) and its motion.
    std::vector<glm::vec3> points;         ///< world positions in travel order
    std::vector<Ref<Transform>> waypoints; ///< world positions read when the mover starts
    bool closed = false;                   ///< the last point joins the first; `endMode` is not used then
    EndMode endMode = EndMode::Loop;       ///< what an open path does at its ends
    float speed = 8.0f;                    ///< m/s of scaled time; negative drives the path backwards
    float startDistance = 0.0f;            ///< m along the path where the object is put when it starts
    bool faceAlongPath = true;             ///< turn +Z along the direction of travel
    float lookAhead = 2.0f; ///< m; the heading is taken over this much path either side, rounding corners

    /// Holds the mover for `seconds` of scaled time; 0 holds it until `Resume`. A new pause replaces
    /// the one running.
    void Pause(float seconds);
    void Resume();
    bool IsPaused() const { return m_paused; }
    /// An open path in Stop mode that reached its end.
    bool IsFinished() const { return m_finished; }

    /// Reads the path from the fields again, for a scene that changes them at run time.
    void RebuildPath();
    float GetDistance() const { return m_distance; } ///< m along the path
    void SetDistance(float metres);
    /// Puts the object `metres` back against its direction of travel, paused or not; an open path
    /// ends at its first point.
    void Back(float metres);
    float GetPathLength() const { return m_length; } ///< m
    /// The point `metres` along the path; wraps on closed paths, clamps on open ones.
    glm::vec3 PointAt(float metres) const;

    const InvokeTable& Invokables() const override;
    void RemapReferences(const ReferenceMap& map) override;
    unsigned FramePhases() const override { return kFixedUpdatePhase; }
    void Start() override;
    void FixedUpdate() override;

private:
    bool Wraps() const { return closed || endMode == EndMode::Loop; }
    void Advance(float metres);
    void Place();
    /// `metres` wrapped or clamped onto the path, as `PointAt` reads it.
    float OnPath(float metres) const;
    /// The segment [i - 1, i] holding a distance already on the path, searched from `near` outwards:
    /// the one a binary search finds, in a step or two for a mover that moved a little.
    std::size_t SegmentAt(float metres, std::size_t near) const;
    glm::vec3 PointOn(float metres, std::size_t segment) const;

    std::vector<glm::vec3> m_path;   // resolved points, the first repeated at the end when closed
    std::vector<float> m_cumulative; // m from the first point to each point of m_path
    // The facing along segment [i - 1, i] each way, for a heading window wholly on it.
    std::vector<glm::quat> m_facing;
    std::vector<glm::quat> m_facingBack;
    std::size_t m_segment = 1; // where the object was last placed
    float m_length = 0.0f;
    float m_distance = 0.0f;
    float m_direction = 1.0f; // -1 on the way back of a ping-pong
    float m_pauseLeft = 0.0f; // s; 0 while paused means until resumed
    bool m_paused = false;
    bool m_finished = false;
};

} // namespace citybus
