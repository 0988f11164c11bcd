/*
 * Moves an object by one number, its distance in metres along straight segments between points.
 * RebuildPath turns the points or waypoints into running lengths and a facing for each segment;
 * SetDistance and Advance change the distance, and Place turns it into a position and heading.
 * Start builds the path first, because wrapping and clamping need its length. A path without
 * length makes FixedUpdate do nothing.
 */
#include "platform/spline/SplineMover.h"

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/GameTime.h"
#include "platform/Logger.h"
#include "platform/TextFormat.h"
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

namespace citybus {

namespace {
// A timed pause counts down in fixed steps of 0.02 s; this absorbs the float error of the sum.
constexpr float kPauseEpsilon = 1e-5f;
constexpr float kMinHeading = 1e-4f; // m; shorter heading vectors keep the last rotation
} // namespace

const InvokeTable& SplineMover::Invokables() const {
    static const InvokeTable table{InvokableOf<SplineMover>::Of("Resume", &SplineMover::Resume)};
    return table;
}

void SplineMover::RemapReferences(const ReferenceMap& map) {
    for (Ref<Transform>& waypoint : waypoints)
        waypoint.Remap(map);
}

void SplineMover::Pause(float seconds) {
    // Negating the comparison also refuses NaN, for which seconds < 0 would be false.
    if (!(seconds >= 0.0f)) {
        GetLog().Error("SplineMover on " + GetGameObject().Path() + ": Pause needs seconds >= 0, got " +
                       FormatGeneral(seconds));
        return;
    }
    m_paused = true;
    m_pauseLeft = seconds;
}

void SplineMover::Resume() {
    m_paused = false;
    m_pauseLeft = 0.0f;
}

void SplineMover::RebuildPath() {
    m_path.clear();
    if (!waypoints.empty()) {
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            // A missing waypoint is logged and left out; the others still make a path if at least
            // two remain.
            if (Transform* waypoint = waypoints[i].Get())
                m_path.push_back(waypoint->GetPosition());
            else
                GetLog().Error("SplineMover on " + GetGameObject().Path() + ": waypoint " +
                               std::to_string(i) + " is empty or destroyed");
        }
    } else {
        m_path = points;
    }
    if (m_path.size() < 2) {
        GetLog().Error("SplineMover on " + GetGameObject().Path() + ": a path needs at least 2 points, has " +
                       std::to_string(m_path.size()));
        m_path.clear(); // no path: the object stays where the scene put it
    } else if (closed) {
        // Added after the count above, so a single point cannot pass as a path. A, B, C become A,
        // B, C, A: three segments.
        m_path.push_back(m_path.front());
    }
    // Points 3 m and then 4 m apart give 0, 3, 7, and the last entry is the path's length.
    m_cumulative.assign(m_path.size(), 0.0f);
    for (std::size_t i = 1; i < m_path.size(); ++i)
        m_cumulative[i] = m_cumulative[i - 1] + glm::distance(m_path[i - 1], m_path[i]);
    m_length = m_path.empty() ? 0.0f : m_cumulative.back();
    m_facing.assign(m_path.size(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    m_facingBack = m_facing;
    for (std::size_t i = 1; i < m_path.size(); ++i) {
        const glm::vec3 along = m_path[i] - m_path[i - 1];
        if (glm::length(along) <= kMinHeading) continue; // never read: no window fits on it
        m_facing[i] = Transform::LookRotation(along);
        m_facingBack[i] = Transform::LookRotation(-along);
    }
    // The old index may lie beyond a shorter path. The distance is kept, so call SetDistance
    // afterwards to choose a spot on the new path.
    m_segment = 1;
    m_finished = false;
}

void SplineMover::SetDistance(float metres) {
    m_distance = m_length > 0.0f ? std::clamp(metres, 0.0f, m_length) : 0.0f;
    if (closed && m_length > 0.0f) {
        // fmod keeps the sign of its input, hence the correction below: on a 40 m loop, 45 becomes
        // 5 and -5 becomes 35.
        m_distance = std::fmod(metres, m_length);
        if (m_distance < 0.0f) m_distance += m_length;
    }
    m_finished = false;
    if (!m_path.empty()) Place();
}

glm::vec3 SplineMover::PointAt(float metres) const {
    if (m_path.empty()) return GetTransform().GetPosition();
    // Reached when all the points coincide; it also keeps a zero length out of fmod.
    if (m_length <= 0.0f) return m_path.front();
    metres = OnPath(metres);
    // The segment [i - 1, i] that holds the distance.
    auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), metres);
    // With lengths 0, 3, 7, a distance of 3 gives segment 2. At 7 the search runs off the end, and
    // the clamp brings it back to 2.
    const std::size_t i =
        std::clamp<std::size_t>(static_cast<std::size_t>(it - m_cumulative.begin()), 1, m_path.size() - 1);
    return PointOn(metres, i);
}

float SplineMover::OnPath(float metres) const {
    if (closed) {
        metres = std::fmod(metres, m_length);
        if (metres < 0.0f) metres += m_length;
    }
    return std::clamp(metres, 0.0f, m_length);
}

// Steps back while the segment starts beyond the distance, then forward while it ends at or before
// it. A distance exactly on a corner therefore belongs to the later segment, as in PointAt's
// binary search.
std::size_t SplineMover::SegmentAt(float metres, std::size_t near) const {
    const std::size_t last = m_path.size() - 1;
    std::size_t i = std::clamp<std::size_t>(near, 1, last);
    while (i > 1 && m_cumulative[i - 1] > metres)
        --i;
    while (i < last && m_cumulative[i] <= metres)
        ++i;
    return i;
}

glm::vec3 SplineMover::PointOn(float metres, std::size_t i) const {
    const float segment = m_cumulative[i] - m_cumulative[i - 1];
    // Two equal points in a row make a segment of no length; t = 0 avoids dividing by it.
    const float t = segment > 0.0f ? (metres - m_cumulative[i - 1]) / segment : 0.0f;
    return m_path[i - 1] + (m_path[i] - m_path[i - 1]) * t;
}

void SplineMover::Start() {
    RebuildPath();
    SetDistance(startDistance);
}

void SplineMover::FixedUpdate() {
    if (m_length <= 0.0f || m_finished) return;
    const float dt = GameTime::kFixedDeltaTime;
    if (m_paused) {
        if (m_pauseLeft > 0.0f) {
            m_pauseLeft -= dt;
            if (m_pauseLeft <= kPauseEpsilon) Resume();
        }
        // The step that ends a pause does not move the object: a 0.1 s pause uses up five steps,
        // and motion starts in the sixth.
        return;
    }
    Advance(speed * m_direction * dt);
    Place();
}

void SplineMover::Back(float metres) {
    // Speed and direction both carry a sign. With speed 8 on the way back of a ping-pong, travel
    // is -1, so Back(5) at 30 m asks for 35 m.
    const float travel = speed * m_direction >= 0.0f ? 1.0f : -1.0f;
    SetDistance(m_distance - travel * metres);
}

void SplineMover::Advance(float metres) {
    const float target = m_distance + metres;
    if (Wraps()) {
        m_distance = std::fmod(target, m_length);
        if (m_distance < 0.0f) m_distance += m_length;
        return;
    }
    if (endMode == EndMode::Stop) {
        m_distance = std::clamp(target, 0.0f, m_length);
        // Only arriving at the end being driven towards finishes the move, so a mover starting at
        // 0 with positive speed is not finished at once.
        m_finished = (metres > 0.0f && target >= m_length) || (metres < 0.0f && target <= 0.0f);
        return;
    }
    // Ping-pong: unfold the path into a line of mirrored copies; an odd copy runs backwards.
    const double copies = std::floor(static_cast<double>(target) / m_length);
    // On a 10 m path, going from 9 m by 3 gives target 12, copy 1 and rest 2, so the object lands
    // at 8 m. From 1 m by -3, target -2 is in copy -1 with rest 8, which lands at 2 m.
    const float rest = target - static_cast<float>(copies) * m_length;
    const bool mirrored = static_cast<long long>(copies) % 2 != 0;
    m_distance = std::clamp(mirrored ? m_length - rest : rest, 0.0f, m_length);
    if (mirrored) m_direction = -m_direction;
}

// Needs at least one point in m_path; SetDistance checks that, and FixedUpdate gets here only with
// a positive length.
void SplineMover::Place() {
    Transform& transform = GetTransform();
    if (m_length <= 0.0f) {
        transform.SetPosition(m_path.front());
        return;
    }
    const float at = OnPath(m_distance);
    // Starting from the last segment keeps the search short, since a step usually moves the object
    // only a little.
    m_segment = SegmentAt(at, m_segment);
    const glm::vec3 position = PointOn(at, m_segment);
    if (!faceAlongPath) {
        transform.SetPosition(position);
        return;
    }
    const float travel = speed * m_direction >= 0.0f ? 1.0f : -1.0f;
    const float window = std::max(lookAhead, 0.01f) * travel;
    // Left unwrapped on purpose of the test below: at 39 m of 40 with lookAhead 2, the window 37
    // to 41 leaves the segment and takes the chord. OnPath then turns 41 into 1 on a closed path
    // and 40 on an open one.
    const float from = m_distance - window;
    const float to = m_distance + window;
    glm::quat facing;
    if (std::min(from, to) >= m_cumulative[m_segment - 1] && std::max(from, to) <= m_cumulative[m_segment]) {
        // The window lies on one straight segment: the heading is the segment's own.
        facing = travel > 0.0f ? m_facing[m_segment] : m_facingBack[m_segment];
    } else {
        // Round a corner or a path's end: the chord across the window.
        const float ahead = OnPath(to);
        const float behind = OnPath(from);
        const glm::vec3 heading =
            PointOn(ahead, SegmentAt(ahead, m_segment)) - PointOn(behind, SegmentAt(behind, m_segment));
        // Where the path doubles back on itself, both ends of the window can meet at one spot,
        // which gives no direction to face.
        if (glm::length(heading) <= kMinHeading) {
            transform.SetPosition(position); // keeps the last rotation
            return;
        }
        facing = Transform::LookRotation(heading);
    }
    transform.SetPositionAndRotation(position, facing);
}

} // namespace citybus
