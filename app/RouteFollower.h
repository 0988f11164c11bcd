#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace citybus {

/// What a driver does with the pedals and the wheel this frame.
struct DriveCommand {
    float throttle = 0.0f; ///< 0..1
    float brake = 0.0f;    ///< 0..1
    float steer = 0.0f;    ///< −1 full left .. 1 full right
};

/// Drives along a lane path like a careful person: looks ahead on the path, slows for corners
/// and for a point it must stop at, and holds a cruising speed in between.
class RouteFollower {
public:
    struct Settings {
        float cruise = 12.5f;      ///< m/s (45 km/h)
        float cornerSpeed = 5.0f;  ///< m/s through a right-angle corner
        float comfortDecel = 1.6f; ///< m/s² planned braking
        float maxSteerDeg = 38.0f; ///< the vehicle's steering lock
        float wheelBase = 6.0f;    ///< m
    };

    void SetPath(std::vector<glm::vec3> path, bool stopAtEnd);
    void SetSettings(const Settings& settings) { m_settings = settings; }
    /// Adds a point on the path where the bus must be stopped (a barrier); cleared by `ClearHold`.
    void HoldAt(const glm::vec3& point);
    void ClearHold() { m_holding = false; }
    /// Caps the speed this frame (traffic ahead); a large value lifts the cap.
    void LimitSpeed(float metresPerSecond) { m_limit = metresPerSecond; }

    DriveCommand Update(const glm::vec3& position, const glm::vec3& forward, float speed);

    /// Distance along the path still to go, from the bus's projection.
    float RemainingDistance() const { return m_remaining; }
    bool Finished() const { return m_remaining < 1.0f; }
    const std::vector<glm::vec3>& Path() const { return m_path; }

private:
    float TargetSpeed(float along) const;

    Settings m_settings;
    std::vector<glm::vec3> m_path;
    std::vector<float> m_cumulative; ///< m along the path at each point
    bool m_stopAtEnd = true;
    std::size_t m_segment = 0;
    float m_remaining = 0.0f;
    float m_holdAlong = 0.0f; ///< m along the path of the hold point
    bool m_holding = false;
    float m_limit = 1e9f;
};

} // namespace citybus
