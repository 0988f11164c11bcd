/*
 * Steers and paces a vehicle along a polyline on the ground plane. `SetPath` flattens the points
 * and builds running distances, and the later steps work in distance along the path. `HoldAt`
 * turns a stopping point into such a distance, so it has to follow `SetPath`, which clears an
 * earlier hold. `Update` locates the vehicle on the path, aims at a point ahead and turns the gap
 * between wanted and actual speed into throttle or brake.
 */
#include "app/RouteFollower.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace citybus {

namespace {
glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

/// Closest point parameter of p on segment ab, 0..1.
float Project(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    return length2 < 1e-6f ? 0.0f : std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
}
} // namespace

void RouteFollower::SetPath(std::vector<glm::vec3> path, bool stopAtEnd) {
    m_path.clear();
    for (const glm::vec3& p : path)
        m_path.push_back(Flat(p));
    m_stopAtEnd = stopAtEnd;
    m_segment = 0;
    // Distance from the start to each point: legs of 10 and 20 give 0, 10, 30.
    m_cumulative.assign(m_path.size(), 0.0f);
    for (std::size_t i = 1; i < m_path.size(); ++i)
        m_cumulative[i] = m_cumulative[i - 1] + glm::length(m_path[i] - m_path[i - 1]);
    m_remaining = m_cumulative.empty() ? 0.0f : m_cumulative.back();
    m_holding = false;
}

void RouteFollower::HoldAt(const glm::vec3& rawPoint) {
    const glm::vec3 point = Flat(rawPoint);
    float best = 1e30f;
    for (std::size_t i = 0; i + 1 < m_path.size(); ++i) {
        const float t = Project(point, m_path[i], m_path[i + 1]);
        const glm::vec3 onPath = m_path[i] + (m_path[i + 1] - m_path[i]) * t;
        const float gap = glm::length(point - onPath);
        // Strictly less, so the earliest of equally near places wins where the path meets itself.
        if (gap < best) {
            best = gap;
            m_holdAlong = m_cumulative[i] + t * (m_cumulative[i + 1] - m_cumulative[i]);
        }
    }
    m_holding = true;
}

float RouteFollower::TargetSpeed(float along) const {
    const float a = m_settings.comfortDecel;
    float target = std::min(m_settings.cruise, m_limit);
    // Corners ahead: be at corner speed when reaching them.
    for (std::size_t i = m_segment + 1; i + 1 < m_path.size(); ++i) {
        const float distance = m_cumulative[i] - along;
        if (distance < -2.0f) continue;
        if (distance > 120.0f) break;
        const glm::vec3 in = glm::normalize(m_path[i] - m_path[i - 1]);
        const glm::vec3 out = glm::normalize(m_path[i + 1] - m_path[i]);
        // Bends of less than about 18 degrees (cosine above 0.95) do not slow the vehicle.
        if (glm::dot(in, out) > 0.95f) continue;
        const float d = std::max(0.0f, distance - 6.0f);
        target = std::min(target, std::sqrt(m_settings.cornerSpeed * m_settings.cornerSpeed + 2.0f * a * d));
    }
    if (m_stopAtEnd) target = std::min(target, std::sqrt(2.0f * a * std::max(0.0f, m_remaining - 0.5f)));
    if (m_holding) {
        const float d = m_holdAlong - along;
        // Aims to stop 1 short of the hold; once the vehicle is 1 or more past it, the hold no
        // longer limits the speed.
        if (d > -1.0f) target = std::min(target, std::sqrt(2.0f * a * std::max(0.0f, d - 1.0f)));
    }
    return target;
}

DriveCommand RouteFollower::Update(const glm::vec3& rawPosition, const glm::vec3& rawForward, float speed) {
    DriveCommand command;
    // Without two points there is no segment to index, so the answer is full brake.
    if (m_path.size() < 2) {
        command.brake = 1.0f;
        return command;
    }
    const glm::vec3 position = Flat(rawPosition);
    glm::vec3 forward = Flat(rawForward);
    // Normalising a forward vector with no horizontal part would give NaN, hence the fixed
    // fallback.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);

    // Advance the segment while the bus is past its end.
    while (m_segment + 2 < m_path.size() &&
           Project(position, m_path[m_segment], m_path[m_segment + 1]) >= 1.0f)
        ++m_segment;
    const float t = Project(position, m_path[m_segment], m_path[m_segment + 1]);
    const float along = m_cumulative[m_segment] + t * (m_cumulative[m_segment + 1] - m_cumulative[m_segment]);
    m_remaining = m_cumulative.back() - along;

    // Pure pursuit on a point further along the path.
    const float lookahead = std::clamp(5.0f + speed * 0.9f, 7.0f, 22.0f);
    // The lookahead grows with speed: 7 at rest, 5 + 9 = 14 at speed 10, at most 22.
    const float goal = std::min(along + lookahead, m_cumulative.back());
    std::size_t i = m_segment;
    while (i + 2 < m_path.size() && m_cumulative[i + 1] < goal)
        ++i;
    const float span = std::max(1e-3f, m_cumulative[i + 1] - m_cumulative[i]);
    glm::vec3 target =
        m_path[i] + (m_path[i + 1] - m_path[i]) * std::clamp((goal - m_cumulative[i]) / span, 0.0f, 1.0f);
    if (goal >= m_cumulative.back() - 1e-3f) {
        // Past the end, keep pointing along the last leg so the bus stops straight.
        const glm::vec3 lastDir = glm::normalize(m_path.back() - m_path[m_path.size() - 2]);
        target = m_path.back() + lastDir * lookahead;
    }
    const glm::vec3 toTarget = target - position;
    const float distance = std::max(1.0f, glm::length(toTarget));
    // Facing +z this is +x, so a positive steer turns towards +x.
    const glm::vec3 right(forward.z, 0.0f, -forward.x);
    const float sideways = glm::dot(toTarget, right);
    // Curvature of the arc that leaves along `forward` and passes through the target: 2 sideways
    // at distance 10 gives 4 / 100 = 0.04, a radius of 25.
    const float curvature = 2.0f * sideways / (distance * distance);
    const float wheelAngle = std::atan(curvature * m_settings.wheelBase);
    command.steer = std::clamp(glm::degrees(wheelAngle) / m_settings.maxSteerDeg, -1.0f, 1.0f);

    const float wanted = TargetSpeed(along);
    const float error = wanted - speed;
    // Near standstill the proportional brake below would fade to nothing, so full brake holds the
    // vehicle.
    if (wanted < 0.3f && speed < 1.0f) {
        command.brake = 1.0f;
    } else if (error > 0.0f) {
        command.throttle = std::clamp(error * 0.35f + 0.1f, 0.0f, 1.0f);
    } else if (error < -0.4f) {
        // Being up to 0.4 too fast sets neither pedal, which keeps throttle and brake from
        // alternating around the wanted speed.
        command.brake = std::clamp(-error * 0.3f, 0.0f, 1.0f);
    }
    // A limit lasts for one update and has to be set again to stay in force.
    m_limit = 1e9f;
    return command;
}

} // namespace citybus
