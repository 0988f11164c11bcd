#pragma once

#include "bus/BusStop.h"
#include "bus/Driver.h"
#include "bus/FadeCamera.h"
#include "bus/PassengerController.h"
#include "bus/PlayerController.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/widgets/Text.h"
#include "play/GameController.h"
#include "play/GameManager.h"
#include "play/LevelSelection.h"
#include "play/Timer.h"
#include "state/PrefKeys.h"
#include "tests/support/TestApp.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace citybus::test {

struct RouteOptions {
    bool vehicle = true;           ///< a bus on wheels; otherwise a floating body that keeps its velocity
    bool driver = true;            ///< the driver intro runs
    bool controllerEnabled = true; ///< off, the bus controller never runs its enable and start steps
};

/// The driving scene in miniature, wired as the game's is: route setup with its countdown, the
/// game manager with a one-row route board, one city with one route, the bus on the road at z = 0
/// heading +Z with its waypoints, seats, door and driver point, the start stop (z 18..42) with the
/// waiting group of three on the pavement, the route's end stop (z 98..122), the walking driver
/// and the screen fade. Frames are 0.125 s, exact in binary, so delayed calls land on known frames.
class BusRouteScene : public TestApp {
protected:
    static constexpr float kStep = 0.125f;
    static constexpr int kFare = 300;

    void BuildRoute(RouteOptions options = {}) {
        app.GetPrefs().SetInt(keys::kCurrentLevel, 1);
        app.GetPrefs().SetInt(keys::kSelectedPlayer, 0);
        app.GetPrefs().SetInt(keys::kTotalCash, 0);
        Build([this, options](Scene& s) { Populate(s, options); });
        StepFrames(1, kStep);
    }

    void Step(int frames = 1) { StepFrames(frames, kStep); }
    double Now() { return app.GetTime().Now(); }
    /// Steps whole frames until the clock reads `t`.
    void StepTo(double t) {
        while (Now() < t - 1e-6)
            Step();
    }
    /// Steps until `done` holds, at most `seconds` of frames; false when it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    /// Drives up the road and brakes from `brakeAtZ` until `done`, then lets go of the pedals; the
    /// real controller, pedals only.
    bool DriveUntil(float brakeAtZ, const std::function<bool()>& done) {
        for (int i = 0; i < 1200; ++i) {
            if (done()) {
                vehicle->input = {};
                return true;
            }
            const bool braking = busObject->GetTransform().GetPosition().z >= brakeAtZ;
            vehicle->input =
                braking ? VehicleInput{0.0f, 1.0f, 0.0f, false} : VehicleInput{0.5f, 0.0f, 0.0f, false};
            Step();
        }
        return false;
    }
    /// The intro up to the controls and engine handed back.
    bool RunIntro() {
        return StepUntil([this] { return !driverObject->IsActiveSelf() && vehicle->IsEngineRunning(); },
                         30.0f);
    }
    /// Up the road into the start stop, stopping there: the route board opens.
    bool DriveToStartStop() {
        return DriveUntil(20.0f, [this] { return manager->routeSelectionPanael->IsActiveSelf(); });
    }
    /// From the start stop to the end stop, stopping there: the drop begins.
    bool DriveToEndStop() {
        return DriveUntil(95.0f, [this] { return bus->iSCutScene; });
    }
    /// Puts the bus down in the start stop moving at `speed` m/s up the road.
    void PlaceInStartStop(float speed) {
        busObject->GetTransform().SetPosition({0, 0, 30});
        busBody->SetVelocity({0, 0, speed});
    }
    /// The player picks the route on the board.
    void PickRoute() { board->OnClickSelect(1); }

    bool DoorOpen() const { return door->GetBool("IsDoor"); }
    bool FadedOut() const { return fade->GetBool("isTrue"); }
    /// Every passenger walker on an active object.
    std::vector<PassengerController*> Walkers() { return scene().FindObjectsOfType<PassengerController>(); }
    int CountLines(const std::string& prefix) { return app.GetLog().CountStartingWith(prefix); }

    // The bus and its parts.
    GameObject* busObject = nullptr;
    PlayerController* bus = nullptr;
    Rigidbody* busBody = nullptr;
    VehicleController* vehicle = nullptr; ///< null on a floating bus
    Animator* door = nullptr;
    Animator* fade = nullptr;
    std::vector<GameObject*> seats;
    GameObject* chase = nullptr;
    GameObject* cutView = nullptr;
    GameObject* driving = nullptr;
    GameObject* engineOff = nullptr;
    GameObject* seatedDriver = nullptr;
    // Stops and passengers.
    BusStop* startStop = nullptr;
    BusStop* endStop = nullptr;
    GameObject* group = nullptr;
    std::array<GameObject*, 3> passengers{};
    // The intro.
    GameObject* driverObject = nullptr;
    Driver* intro = nullptr;
    // Route play.
    GameManager* manager = nullptr;
    LevelSelection* board = nullptr;
    GameController* routes = nullptr;
    Timer* timer = nullptr;
    Text* boardRow = nullptr; ///< the first row's start city

private:
    GameObject& Object(Scene& s, const std::string& name, GameObject* parent = nullptr,
                       glm::vec3 localPosition = glm::vec3(0.0f));
    Text& Label(Scene& s, const std::string& name, GameObject& parent);
    BoxCollider& Volume(GameObject& object, glm::vec3 size, glm::vec3 center = glm::vec3(0.0f));
    /// A trigger volume that rides on the bus as its own kinematic body.
    GameObject& Carried(Scene& s, const std::string& name, GameObject& parent, glm::vec3 at, glm::vec3 size);
    Transform& Place(Scene& s, const std::string& name, glm::vec3 at);
    void Populate(Scene& s, const RouteOptions& options);
    void BuildPanels(Scene& s, GameObject& canvas);
    void BuildBus(Scene& s, const RouteOptions& options, GameObject& managerObject);
    void BuildStops(Scene& s);
    void BuildDriver(Scene& s, const RouteOptions& options, GameObject& fadeImage);
};

} // namespace citybus::test
