#pragma once

#include "hud/GuidePrompt.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace citybus {

class GameController;
class GameManager;
class Text;
class Transform;

/// The driving screen's guidance: the prompt line, the speedometer, and the next target (the start
/// stop, then the end stop) as a marker the minimap shows and a distance ("Bus stop 120 m").
/// Reads the bus tagged "Player" and the route state; writes only its own labels and marker.
class RouteGuide : public ComponentOf<RouteGuide> {
    CITYBUS_COMPONENT(RouteGuide)
public:
    static constexpr float kStuckAfter = 3.0f; ///< s of pushing without moving before the hint
    static constexpr float kStuckBelow = 0.5f; ///< m/s; slower than this counts as not moving
    static constexpr float kNearStop = 60.0f;  ///< m; closer than this the next stop is in sight

    // Scene contract.
    Ref<Text> prompt;            ///< the prompt line
    Ref<GameObject> promptPanel; ///< its backing, hidden while the line is empty
    Ref<Text> speedometer;       ///< "32 km/h", or "20 mph" as the settings choose
    Ref<Text> distance;          ///< "Bus stop 120 m"
    Ref<GameObject> target;      ///< moved onto the next target; carries its minimap icon
    Ref<GameController> routes;  ///< the route setup: stops, destination
    Ref<GameManager> manager;    ///< its route board
    Ref<GameObject> tollPanel;   ///< showing while a toll plaza holds the bus
    Ref<GameObject> driver;      ///< the walking driver, inactive once the intro has ended

    const InvokeTable& Invokables() const override;
    void RemapReferences(const ReferenceMap& map) override;
    void LateUpdate() override;

    /// Puts the player's bus back on the nearest lane (the pause panel's "Reset bus").
    void ResetBus();

    /// The facts of this frame (public for tests).
    const GuideFacts& Facts() const { return m_facts; }

private:
    bool m_driverAboard = false;
    bool m_rode = false;    ///< the bus has driven with passengers since boarding
    float m_pushFor = 0.0f; ///< s pushing against something
    GuideFacts m_facts;
};

/// Whether `point` lies inside the bay of the stop at `stop`: its volume's footprint, 5 × 16 m.
bool InsideBay(const Transform& stop, const glm::vec3& point);

} // namespace citybus
