/*
 * Collects one frame's facts about the bus, the route and the stops, then derives the prompt line,
 * the speedometer, the distance label and the target marker from them. Most facts are read afresh
 * each frame, but whether the driver is aboard, whether the bus has ridden and how long it has
 * pushed are carried over from earlier frames. The stored route state decides which stop is the
 * target. Without a tagged bus that has both its player and vehicle controllers, the update ends
 * early and the labels keep their last text.
 */
#include "hud/RouteGuide.h"

#include "bus/BusRecovery.h"
#include "bus/PlayerController.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/TextFormat.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/widgets/Text.h"
#include "play/GameController.h"
#include "play/GameManager.h"
#include "state/GameSettings.h"
#include "state/PrefKeys.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace citybus {

namespace {
constexpr float kBayHalfWidth = 2.5f;  ///< m, half the stop volume's width
constexpr float kBayHalfLength = 8.0f; ///< m, half the stop volume's length
// Divides the vehicle's km/h before formatting, so 36 km/h goes to SpeedText as 10 m/s.
constexpr float kKmhPerMetrePerSecond = 3.6f;

void SetText(Ref<Text>& label, const std::string& text) {
    if (Text* shown = label.Get()) shown->text = text;
}
} // namespace

// Works in the stop's local frame, so the bay turns with the stop, and height is ignored. A local
// point at x 2.4, z -7.9 is inside; x 2.6 is outside.
bool InsideBay(const Transform& stop, const glm::vec3& point) {
    const glm::vec3 local = stop.InverseTransformPoint(point);
    return std::abs(local.x) <= kBayHalfWidth && std::abs(local.z) <= kBayHalfLength;
}

const InvokeTable& RouteGuide::Invokables() const {
    using Of = InvokableOf<RouteGuide>;
    static const InvokeTable table{Of::Of("ResetBus", &RouteGuide::ResetBus)};
    return table;
}

void RouteGuide::ResetBus() {
    GameObject* bus = GetScene().FindWithTag("Player");
    if (BusRecovery* recovery = bus ? bus->GetComponent<BusRecovery>() : nullptr) recovery->Recover();
}

void RouteGuide::RemapReferences(const ReferenceMap& map) {
    prompt.Remap(map);
    promptPanel.Remap(map);
    speedometer.Remap(map);
    distance.Remap(map);
    target.Remap(map);
    routes.Remap(map);
    manager.Remap(map);
    tollPanel.Remap(map);
    driver.Remap(map);
}

void RouteGuide::LateUpdate() {
    GameObject* bus = GetScene().FindWithTag("Player");
    PlayerController* player = bus ? bus->GetComponent<PlayerController>() : nullptr;
    VehicleController* vehicle = bus ? bus->GetComponent<VehicleController>() : nullptr;
    if (!player || !vehicle) return;
    const Rigidbody* body = bus->GetComponent<Rigidbody>();
    const glm::vec3 at = bus->GetTransform().GetPosition();
    const PreferenceStore& prefs = GetApp().GetPrefs();

    GuideFacts facts;
    facts.cutScene = player->iSCutScene;
    const bool walking = driver && driver->IsActiveSelf();
    // This only ever switches on: a later cut scene leaves the driver aboard.
    if (!facts.cutScene && !walking) m_driverAboard = true;
    facts.driverAboard = m_driverAboard;
    facts.driverSeated = !walking;
    facts.routeSelected = prefs.GetInt(keys::kRouteSelected);
    // Riding needs a frame at state 2 outside a cut scene. A cut scene that is still running when
    // the state becomes 2 is therefore not taken for the arrival; one that follows some driving
    // is.
    if (facts.routeSelected != 2) m_rode = false;
    if (facts.routeSelected == 2 && !facts.cutScene) m_rode = true;
    facts.arrived = m_rode && facts.cutScene;
    facts.routeBoardOpen =
        manager && manager->routeSelectionPanael && manager->routeSelectionPanael->IsActiveSelf();
    facts.tollWaiting = tollPanel && tollPanel->IsActiveInHierarchy();
    facts.speed = body ? glm::length(body->GetVelocity()) : 0.0f;

    // Pushing: the pedal of the way the gearbox points is down and the bus does not move.
    const float go = vehicle->GetDriveDirection() == 1 ? vehicle->input.throttle : vehicle->input.brake;
    const bool pushing = vehicle->IsEnabled() && vehicle->IsEngineRunning() && go > 0.5f &&
                         facts.speed < kStuckBelow && !facts.cutScene;
    // One frame that fails the test sets the timer back to zero, so the three seconds must be
    // unbroken.
    m_pushFor = pushing ? m_pushFor + GetApp().GetTime().GetDeltaTime() : 0.0f;
    facts.stuck = m_pushFor >= kStuckAfter;
    facts.stuckInReverse = vehicle->GetDriveDirection() != 1;

    const int city = prefs.GetInt(keys::kCurrentLevel);
    const Transform* startStop = routes ? routes->PickPointAt(city) : nullptr;
    const CityPaths* path = routes ? routes->RouteAt(city, prefs.GetInt(keys::kSelectedPath)) : nullptr;
    const Transform* endStop = path ? path->pessengerDropPoint.Get() : nullptr;
    if (path) facts.destination = path->endCityName;
    facts.inStartStop = startStop && InsideBay(*startStop, at);
    facts.inEndStop = endStop && InsideBay(*endStop, at);

    // The start stop remains the target until the state is 2, and also when the selected path has
    // no end stop.
    const bool toEnd = facts.routeSelected == 2 && endStop;
    const Transform* next = toEnd ? endStop : startStop;
    float metres = 0.0f;
    if (next) {
        glm::vec3 apart = next->GetPosition() - at;
        // Height is dropped so that the distance is measured along the ground.
        apart.y = 0.0f;
        metres = glm::length(apart);
        if (target) target->GetTransform().SetPosition(next->GetPosition());
    }
    facts.nearEndStop = toEnd && metres < kNearStop;
    // The check on next matters here: with no target metres stays 0, which would otherwise count
    // as near.
    facts.nearStartStop = !toEnd && next && metres < kNearStop;
    m_facts = facts;

    const std::string line = GuidePrompt(facts);
    SetText(prompt, line);
    if (promptPanel) promptPanel->SetActive(!line.empty());
    // In the unit the settings chose.
    SetText(speedometer, SpeedText(vehicle->GetSpeedKmh() / kKmhPerMetrePerSecond,
                                   GetApp().Slot<GameSettings>().speedUnit));
    // The distance is rounded to whole metres, so 119.6 reads "Bus stop 120 m".
    const bool showDistance = next && facts.driverAboard && !facts.arrived;
    SetText(distance, showDistance ? (toEnd ? facts.destination : std::string("Bus stop")) + " " +
                                         std::to_string(static_cast<int>(std::lround(metres))) + " m"
                                   : "");
}

} // namespace citybus
