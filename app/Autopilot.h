#pragma once

#include "app/RouteFollower.h"

#include <string>

namespace citybus {

class Application;
class GameObject;
struct GameContent;

/// Plays the game like a person: presses the buttons a player would press, by object path, and
/// drives the bus through its `VehicleInput` only. One whole loop: menu → store → picker → route →
/// payout → menu, then asks the application to quit.
class Autopilot {
public:
    struct Plan {
        int bus = 0;                       ///< store index of the bus to buy or choose
        int country = 2;                   ///< country number to pick
        int route = 1;                     ///< route number to pick on the board
        int maxAttempts = 3;               ///< restarts after a failed route before giving up
        RouteFollower::Settings driving{}; ///< its pace
    };

    /// The pace of a careful first-time driver: about 30 km/h in the streets, slow round corners
    /// and into stops. Route time limits are set from it.
    static RouteFollower::Settings CarefulPace() {
        RouteFollower::Settings pace;
        pace.cruise = 8.3f;
        pace.cornerSpeed = 3.5f;
        pace.comfortDecel = 1.0f;
        return pace;
    }

    Autopilot(Application& app, const GameContent& content, Plan plan);

    /// Looks at the screen and acts; call once before every frame.
    void BeforeFrame();

    bool Finished() const { return m_finished; }
    bool PaidOut() const { return m_paidOut; }
    /// A few lines for the player: route, time left, comfort, payout, cash before and after, and
    /// `progress` (whether it was saved; empty leaves the line out).
    std::string Summary(const std::string& progress = {}) const;

private:
    void MenuFrame();
    void DrivingFrame();
    void Drive(GameObject& bus);
    bool Active(const std::string& path) const;
    bool Press(const std::string& path);
    std::string LabelText(const std::string& path) const;
    int ContinentOf(int country) const;

    Application* m_app;
    const GameContent* m_content;
    Plan m_plan;
    int m_pressCooldown = 0; ///< frames to let a press take effect before judging the screen again
    RouteFollower m_follower;
    enum class Leg { None, ToStartStop, Route } m_leg = Leg::None;
    int m_attempts = 0;
    int m_toReverseRelease = 0;
    bool m_seenGamePlay = false;
    bool m_finished = false;
    bool m_paidOut = false;
    std::string m_cashBefore;
    std::string m_cashAfter;
    std::string m_routeName;
    std::string m_timeLeft;
    std::string m_comfort;
    std::string m_payout;
};

} // namespace citybus
