/*
 * Plays the game by checking which screen objects are active and reacting to what it finds.
 * BeforeFrame passes control to MenuFrame or DrivingFrame by scene name; each handles the first
 * active screen in its own order, and Drive steers the bus when no screen is in the way. Presses
 * are queued in the application and followed by a cooldown, so the next decision sees their
 * effect. Figures for Summary are gathered along the way, and the run ends back in the menu or
 * when the failed attempts are used up.
 */
#include "app/Autopilot.h"

#include "bus/PlayerController.h"
#include "menu/StoreManager.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/TextFormat.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/widgets/Text.h"
#include "play/Timer.h"
#include "scenes/GameContent.h"
#include "scenes/ScenePaths.h"
#include "state/PrefKeys.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <sstream>

namespace citybus {

namespace {
constexpr int kSettleFrames = 6; ///< frames a press is given to show its effect
}

// Keeps pointers to app and content, so both must outlive the autopilot. The cooldown starts full,
// so the first six calls to BeforeFrame only count down.
Autopilot::Autopilot(Application& app, const GameContent& content, Plan plan)
    : m_app(&app), m_content(&content), m_plan(plan), m_pressCooldown(kSettleFrames) {
    m_follower.SetSettings(plan.driving);
}

bool Autopilot::Active(const std::string& path) const {
    GameObject* object = m_app->GetScene().FindByPath(path);
    return object && object->IsActiveInHierarchy();
}

bool Autopilot::Press(const std::string& path) {
    // A missing button starts no cooldown, so the caller can try again on the next frame. After a
    // queued press, six calls to BeforeFrame count down and the seventh acts.
    if (!m_app->HasButton(path)) return false;
    m_app->QueueButtonPress(path);
    m_pressCooldown = kSettleFrames;
    return true;
}

std::string Autopilot::LabelText(const std::string& path) const {
    GameObject* object = m_app->GetScene().FindByPath(path, true);
    Text* label = object ? object->GetComponent<Text>() : nullptr;
    // A missing object or label gives an empty string, which Summary prints as a dash.
    return label ? label->text : std::string();
}

int Autopilot::ContinentOf(int country) const {
    for (const auto& continent : m_content->content.catalogue.continents)
        for (const auto& entry : continent.countries)
            if (entry.number == country) return continent.number;
    // A country that is not in the catalogue falls back to continent 1.
    return 1;
}

void Autopilot::BeforeFrame() {
    if (m_finished) return;
    if (m_pressCooldown > 0) {
        --m_pressCooldown;
        return;
    }
    if (m_app->GetScene().GetName() == "GamePlay") {
        m_seenGamePlay = true;
        DrivingFrame();
    } else if (m_app->GetScene().GetName() == "MainMenu") {
        MenuFrame();
    }
}

void Autopilot::MenuFrame() {
    if (Active("Canvas/Loading")) return;
    // The press is part of the condition: if the button is not there, the checks for the screens
    // below still run.
    if (Active("Canvas/Consent") && Press(paths::kConsentAccept)) return;
    if (Active("Canvas/Menu")) {
        // Tells the two visits to the menu apart: before any driving it presses Play, afterwards
        // it reads the cash and ends the run.
        if (m_seenGamePlay) {
            m_cashAfter = LabelText(paths::kMenuCash);
            m_finished = true;
            m_app->Quit();
            return;
        }
        Press(paths::kPlay);
        return;
    }
    if (Active("Canvas/Store")) {
        if (Active("Canvas/Store/Dialogue")) return; // a message is showing
        StoreManager* store = m_app->GetScene().FindObjectOfType<StoreManager>();
        if (!store) return;
        // Steps one bus per press until the index matches. The plan's bus must be an index the
        // store can reach, since nothing else ends the stepping.
        if (store->Index != m_plan.bus) {
            Press(paths::kStoreNext);
            return;
        }
        // Read before the first buy press, so the price is not yet taken off; later passes keep
        // the stored text.
        if (m_cashBefore.empty()) m_cashBefore = LabelText(paths::kStoreCash);
        // Locked: the first press buys, the second chooses it and opens the picker.
        Press(paths::kStoreBuy);
        return;
    }
    if (Active(paths::kPickerContinents)) {
        Press(paths::ContinentButton(ContinentOf(m_plan.country)));
        return;
    }
    if (Active(paths::kPickerCountries)) {
        // The key must exist as well as match. Otherwise the country button would be skipped when
        // GetInt's answer for a missing key happened to equal the planned country.
        if (m_app->GetPrefs().GetInt(keys::kSelectedCountry) != m_plan.country ||
            !m_app->GetPrefs().HasKey(keys::kSelectedCountry)) {
            Press(paths::CountryButton(ContinentOf(m_plan.country), m_plan.country));
            return;
        }
        Press(paths::kPickerNext);
    }
}

void Autopilot::DrivingFrame() {
    Scene& scene = m_app->GetScene();
    GameObject* bus = scene.FindWithTag("Player");
    if (Active(paths::kComplete)) {
        // The results are copied on the first pass that sees the panel; later passes only press
        // Home again until the scene changes.
        if (!m_paidOut) {
            m_paidOut = true;
            m_payout = LabelText(std::string(paths::kComplete) + "/Total");
            m_routeName = LabelText(std::string(paths::kComplete) + "/CurrentCity") + " -> " +
                          LabelText(std::string(paths::kComplete) + "/EndCity");
            if (Timer* timer = scene.FindObjectOfType<Timer>())
                m_timeLeft = FormatGeneral(timer->RemainingTime);
            if (bus)
                if (auto* player = bus->GetComponent<PlayerController>())
                    m_comfort = FormatGeneral(player->pessengerComfort);
        }
        Press(paths::kCompleteHome);
        return;
    }
    if (Active(paths::kFailed)) {
        // Counts failures, not restarts: with maxAttempts at 3, the first two failures press
        // Restart and the third ends the run.
        if (++m_attempts >= m_plan.maxAttempts) {
            m_finished = true;
            m_app->Quit();
            return;
        }
        // Makes Drive give the follower a new path, starting from where the bus stands after the
        // restart.
        m_leg = Leg::None;
        Press(paths::kFailedRestart);
        return;
    }
    if (Active("GameCanvas/Loading")) return;
    if (Active("GameCanvas/Pause")) {
        Press("GameCanvas/Pause/Resume");
        return;
    }
    if (Active(paths::kRouteBoard)) {
        Press(paths::RouteButton(m_plan.route));
        return;
    }
    if (Active("GameCanvas/TollPlaza")) {
        Press(paths::kTollPay);
        return;
    }
    if (bus) Drive(*bus);
}

void Autopilot::Drive(GameObject& bus) {
    auto* player = bus.GetComponent<PlayerController>();
    auto* vehicle = bus.GetComponent<VehicleController>();
    auto* body = bus.GetComponent<Rigidbody>();
    if (!player || !vehicle || !body) return;
    // Cleared before the checks below, so throttle or steering from an earlier frame does not stay
    // on during a cutscene.
    vehicle->input = {};
    if (player->iSCutScene || !vehicle->IsEnabled()) return;

    // Level numbers run from 1 to 4 and the array from 0, so level 3 reads entry 2. A stored 0 is
    // clamped to 1 and reads entry 0.
    const int city = std::clamp(m_app->GetPrefs().GetInt(keys::kCurrentLevel), 1, 4);
    const StartAreaLayout& area = m_content->layout.startAreas[static_cast<std::size_t>(city - 1)];
    const int routeSelected = m_app->GetPrefs().GetInt(keys::kRouteSelected);
    const glm::vec3 position = bus.GetTransform().GetPosition();
    // m_leg records which path the follower already has, so SetPath runs once per leg and not on
    // each frame. Below 2 the path has two points, the bus and the start stop; at 2 it is the
    // planned route's own path.
    if (routeSelected < 2 && m_leg != Leg::ToStartStop) {
        m_follower.SetPath({position, area.startStop}, true);
        m_leg = Leg::ToStartStop;
    } else if (routeSelected == 2 && m_leg != Leg::Route) {
        const std::size_t route = static_cast<std::size_t>(std::clamp(m_plan.route, 1, 4) - 1);
        m_follower.SetPath(area.routes[route].path, true);
        m_leg = Leg::Route;
    }

    // Traffic in the bus's lane ahead caps the speed, down to a stop short of it.
    const glm::vec3 forward = bus.GetTransform().Forward();
    const glm::vec3 right = bus.GetTransform().Right();
    for (GameObject* car : m_app->GetScene().FindGameObjectsWithTag("Traffic")) {
        // Where it is first: most cars are nowhere near the lane ahead.
        const glm::vec3 offset = car->GetTransform().GetPosition() - position;
        const float ahead = glm::dot(offset, forward);
        // Keeps cars less than 40 ahead and less than 3 to either side. The test is negated as a
        // whole so that a NaN distance is skipped too.
        if (!(ahead > 0.0f && ahead < 40.0f && std::abs(glm::dot(offset, right)) < 3.0f)) continue;
        // An oncoming car keeps to its own lane; one the bus swings towards while turning across
        // its lane waits for the bus, so waiting for it in turn would hold both for good.
        if (glm::dot(car->GetTransform().Forward(), forward) < -0.5f) continue;
        // The cap falls with the gap: 11.7 at a distance of 40, 4.5 at 24, and 0 at 14 or nearer.
        m_follower.LimitSpeed(std::max(0.0f, (ahead - 14.0f) * 0.45f));
    }

    const float speed = glm::length(body->GetVelocity());
    if (vehicle->GetDriveDirection() != 1) {
        // A throttle pressed anew at a standstill puts the gearbox back into drive.
        if (m_toReverseRelease++ % 2 == 0) return;
        vehicle->input.throttle = 0.3f;
        return;
    }
    const DriveCommand command = m_follower.Update(position, forward, speed);
    vehicle->input.throttle = command.throttle;
    vehicle->input.brake = command.brake;
    vehicle->input.steer = command.steer;
}

std::string Autopilot::Summary(const std::string& progress) const {
    std::ostringstream out;
    // The wording of progress decides this: text that begins with "not saved" adds a clause to the
    // first line and is still printed in full at the end.
    const bool notSaved = progress.starts_with("not saved");
    out << "autoplay: " << (m_paidOut ? "route paid out" : "no payout")
        << (notSaved ? ", but the progress was not saved" : "") << "\n";
    out << "  route:       " << (m_routeName.empty() ? "-" : m_routeName) << "\n";
    out << "  time left:   " << (m_timeLeft.empty() ? "-" : m_timeLeft + " s") << "\n";
    out << "  comfort:     " << (m_comfort.empty() ? "-" : m_comfort) << "\n";
    out << "  payout:      " << (m_payout.empty() ? "-" : m_payout) << "\n";
    out << "  cash before: " << (m_cashBefore.empty() ? "-" : m_cashBefore) << "\n";
    out << "  cash after:  " << (m_cashAfter.empty() ? "-" : m_cashAfter) << "\n";
    if (!progress.empty()) out << "  progress:    " << progress << "\n";
    return out.str();
}

} // namespace citybus
