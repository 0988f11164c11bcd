/*
 * Switches the driving scene between play, pause, route choice, failure and completion, pays the
 * player for a finished route, and leads back to the main menu. Its operations are also published
 * by name, so buttons can call them. The moves between these states combine up to four switches:
 * the visible panel, the audio pause, the main canvas and the time scale, and leaving a state has
 * to undo the ones that entering it set. City and route are looked up from the stored preferences
 * at each use, so nothing here goes stale when the choice changes. Start must run before anything
 * that touches the bus, because it finds the Player object.
 */
#include "play/GameManager.h"

#include "ads/ADSManager.h"
#include "bus/PlayerController.h"
#include "bus/TollPlaza.h"
#include "platform/Application.h"
#include "platform/Assert.h"
#include "platform/Scene.h"
#include "platform/audio/AudioListener.h"
#include "play/GameController.h"
#include "play/Timer.h"
#include "state/PrefKeys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace citybus {

namespace {

constexpr std::string_view kStartAdsPrefix = "ads exc ==> ";
constexpr std::string_view kAdsPrefix = "ADS Exception ==> ";
constexpr float kComfortRate = 1.75f;  ///< cash per point of comfort
constexpr float kTimeBonusRate = 2.0f; ///< cash per second left
constexpr float kFullComfort = 100.0f;
constexpr float kLoadDelay = 1.0f; ///< s from the loading panel to the load of "MainMenu"

/// Cash sums saturate at the 32-bit limits instead of wrapping.
std::int32_t Saturate(std::int64_t value) {
    // Callers add in 64 bits, where a sum of a few 32-bit amounts cannot overflow, and only the
    // result is clamped.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

/// Floor of a single-precision product, as a 32-bit integer.
std::int32_t FloorToInt(float value) {
    // Rounds down rather than toward zero, so -0.5 becomes -1.
    const float floored = std::floor(value);
    // NaN would fail both range tests below and reach the cast, whose result would then be
    // undefined.
    if (std::isnan(floored)) return 0;
    // The largest 32-bit integer has no exact float, so the test uses 2147483648, the first value
    // that no longer fits.
    if (floored >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    // The lower limit is an exact float and still fits, so only values strictly below it are
    // clamped.
    if (floored < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(floored);
}

std::string Money(std::int32_t amount) { return "$ " + std::to_string(amount); }

/// A button may bind the time scale with a whole number or a text such as "0.5".
Invokable TimeScaleOperation() {
    return {
        "TimeScale", [](Component& component, const InvokeArgument& argument) {
            // The cast relies on this entry being served only by GameManager's own table.
            auto& manager = static_cast<GameManager&>(component);
            float value = 0.0f;
            // An argument that is neither a whole number nor text leaves value at 0, and that is
            // the scale set.
            if (const int* whole = std::get_if<int>(&argument)) value = static_cast<float>(*whole);
            if (const std::string* text = std::get_if<std::string>(&argument)) {
                const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
                // The whole text has to be a number: "0.5" is taken, while "0.5x" stops early and
                // is refused with the time scale unchanged.
                if (error != std::errc() || end != text->data() + text->size()) {
                    manager.GetLog().Error("GameManager: TimeScale needs a number, not \"" + *text + "\"");
                    return;
                }
            }
            manager.TimeScale(value);
        }};
}

} // namespace

// Built on the first call and shared by all instances, since the entries refer to methods and not
// to one object. The strings are what callers bind to, odd spellings included, so renaming one
// breaks the buttons that use it.
const InvokeTable& GameManager::Invokables() const {
    using Of = InvokableOf<GameManager>;
    static const InvokeTable table{Of::Of("showPause", &GameManager::showPause),
                                   Of::Of("showLoading", &GameManager::showLoading),
                                   TimeScaleOperation(),
                                   Of::Of("ShowRouteSelection", &GameManager::ShowRouteSelection),
                                   Of::Of("showLevelFailed", &GameManager::showLevelFailed),
                                   Of::Of("showlevelComplete", &GameManager::showlevelComplete),
                                   Of::Of("OnClickPause", &GameManager::OnClickPause),
                                   Of::Of("OnClickResume", &GameManager::OnClickResume),
                                   Of::Of("OnClickRestart", &GameManager::OnClickRestart),
                                   Of::Of("OnClickNext", &GameManager::OnClickNext),
                                   Of::Of("OnClickHome", &GameManager::OnClickHome),
                                   Of::Of("LoadGamePlay", &GameManager::LoadGamePlay),
                                   Of::Of("loadlevelMain", &GameManager::loadlevelMain)};
    return table;
}

void GameManager::Start() {
    Player = GetScene().FindWithTag("Player");
    ADSManager::Wrapped(GetApp(), kStartAdsPrefix, [](ADSManager& ads) { ads.HideRighrBanner(); });
}

// Sets all five panels at once, so showing one also hides whichever was open. The flags are told
// apart by position only, and callers here pass at most one true.
void GameManager::SetActivePanel(bool ispause, bool islevelcomplete, bool islevelfailed, bool isloading,
                                 bool isrouteselection) {
    PausePanel->SetActive(ispause);
    levelCompletePanel->SetActive(islevelcomplete);
    levelFailedPanel->SetActive(islevelfailed);
    loadingPanel->SetActive(isloading);
    routeSelectionPanael->SetActive(isrouteselection);
}

// Leaves the audio and the main canvas alone and shows no ads, unlike OnClickPause.
void GameManager::showPause() {
    SetActivePanel(true, false, false, false, false);
    Freeze();
}

void GameManager::showLoading() { SetActivePanel(false, false, false, true, false); }

void GameManager::TimeScale(float value) { GetApp().GetTime().SetTimeScale(value); }

void GameManager::ShowRouteSelection() {
    AudioListener::SetPause(GetApp(), true);
    SetActivePanel(false, false, false, false, true);
    Freeze();
}

// Stops the countdown, names the two cities from the stored choice and freezes the scene behind
// the panel. No money changes hands.
void GameManager::showLevelFailed() {
    AudioListener::SetPause(GetApp(), true);
    MainCanvus->SetActive(false);
    Countdown().isTimeStart = false;
    // Without a stored route (a comfort failure before any pick) the destination stays empty.
    const City* city = StoredCity();
    const CityPaths* route = StoredRoute();
    failedCurrentCity->text = city ? city->startingCityName : std::string();
    failedEndCity->text = route ? route->endCityName : std::string();
    SetActivePanel(false, false, true, false, false);
    Freeze();
    ADSManager::Wrapped(GetApp(), kAdsPrefix, [](ADSManager& ads) { ads.ShowRightBanner(); });
}

// Records the finished route, clears its guides from the scene, then works out the pay and adds it
// to the stored cash. Each call pays again, so it must run once per finished route.
void GameManager::showlevelComplete() {
    PreferenceStore& prefs = GetPrefs();
    AudioListener::SetPause(GetApp(), true);
    MainCanvus->SetActive(false);
    Countdown().isTimeStart = false;
    // Stored one-based numbers are kept here as zero-based indexes: level 2 and route 3 are saved
    // as 1 and 2.
    prefs.SetInt(keys::kOldCity, prefs.GetInt(keys::kCurrentLevel) - 1);
    prefs.SetInt(keys::kOldPath, prefs.GetInt(keys::kSelectedPath) - 1);
    ShowStartStopMarker();

    const City* city = StoredCity();
    const CityPaths* route = StoredRoute();
    if (GameObject* guide = StoredGuideObject()) guide->SetActive(false);
    if (route && route->pathSprite) route->pathSprite->SetActive(false);
    currentCity->text = city ? city->startingCityName : std::string();
    endCity->text = route ? route->endCityName : std::string();
    if (route) distanceTarvelled->text = std::to_string(route->pathDistane) + " KM";

    // A route that addresses nothing pays no fare.
    jobMoney = route ? route->cash : 0;
    cash->text = Money(jobMoney);
    // Each bonus is floored to whole cash by itself before adding. With cash 500, comfort 80.5 and
    // 30.7 seconds left, the parts are 500, 140 and 61, and the total is 701.
    pessengerComfortMoney = FloorToInt(Bus().pessengerComfort * kComfortRate);
    pessengerComfort->text = Money(pessengerComfortMoney);
    // The countdown was stopped above, and its RemainingTime is what earns the bonus.
    timeBonusMoney = FloorToInt(Countdown().RemainingTime * kTimeBonusRate);
    timeBouns->text = Money(timeBonusMoney);
    totalRevenueMoney = Saturate(std::int64_t{jobMoney} + pessengerComfortMoney + timeBonusMoney);
    totalRevenue->text = Money(totalRevenueMoney);
    // The stored balance is clamped as well, so a very rich player stays at the 32-bit limit
    // instead of turning negative.
    prefs.SetInt(keys::kTotalCash,
                 Saturate(std::int64_t{prefs.GetInt(keys::kTotalCash)} + totalRevenueMoney));

    SetActivePanel(false, true, false, false, false);
}

void GameManager::OnClickPause() {
    AudioListener::SetPause(GetApp(), true);
    MainCanvus->SetActive(false);
    SetActivePanel(true, false, false, false, false);
    Freeze();
    ADSManager::Wrapped(GetApp(), kAdsPrefix, [](ADSManager& ads) {
        ads.ShowAds();
        ads.ShowRightBanner();
    });
}

// Undoes each step of OnClickPause: the ad banner, the audio pause, the hidden canvas, the panel
// and the frozen time.
void GameManager::OnClickResume() {
    ADSManager::Wrapped(GetApp(), kAdsPrefix, [](ADSManager& ads) { ads.HideRighrBanner(); });
    AudioListener::SetPause(GetApp(), false);
    MainCanvus->SetActive(true);
    PausePanel->SetActive(false);
    TimeScale(1.0f);
}

// Returns to the state before a route was picked without reloading the scene: the old route's
// objects are hidden, the start stop's marker is shown again, and the city is placed afresh.
void GameManager::OnClickRestart() {
    PreferenceStore& prefs = GetPrefs();
    ADSManager::Wrapped(GetApp(), kAdsPrefix, [](ADSManager& ads) {
        ads.HideRighrBanner();
        ads.ShowAds();
    });
    // Full comfort is worth 175 cash at completion, so the new attempt does not carry over earlier
    // losses.
    Bus().pessengerComfort = kFullComfort;
    Countdown().isTimeStart = false;
    // A bus held at a toll plaza is let go, or it would stay stuck after the restart.
    for (TollPlaza* plaza : GetScene().FindObjectsOfType<TollPlaza>())
        plaza->ReleaseHold();
    // Switched off here; placing the city below activates the selected bus again and moves it to
    // its start place.
    Player->SetActive(false);
    MainCanvus->SetActive(true);
    prefs.SetInt(keys::kRouteSelected, 0);
    prefs.SetInt(keys::kRestart, 1);
    ShowStartStopMarker();
    // The selected route number is still stored at this point, which is how the abandoned route's
    // objects can be found and hidden.
    if (GameObject* guide = StoredGuideObject()) guide->SetActive(false);
    if (const CityPaths* route = StoredRoute()) {
        if (route->pathSprite) route->pathSprite->SetActive(false);
        if (route->pessengerDropPoint) route->pessengerDropPoint->GetGameObject().SetActive(false);
    }
    GameController& controller = Controller();
    // Must be set before the call below, or the set-up would return before placing the bus and
    // driver.
    controller.IsStart = true;
    SetActivePanel(false, false, false, false, false);
    TimeScale(1.0f);
    // Route 0 places the city only, so the player picks a route again.
    controller._GameController(prefs.GetInt(keys::kCurrentLevel), 0);
}

// The load is only scheduled by the first call, so the ad and audio steps after it still run in
// this scene.
void GameManager::OnClickNext() {
    LoadGamePlay();
    ADSManager::Wrapped(GetApp(), kAdsPrefix, [](ADSManager& ads) {
        ads.HideRighrBanner();
        ads.ShowAds();
    });
    AudioListener::SetPause(GetApp(), false);
}

void GameManager::OnClickHome() {
    LoadGamePlay();
    // The audio pause stays: the main menu clears it.
    ADSManager::Wrapped(GetApp(), kAdsPrefix, [](ADSManager& ads) {
        ads.ShowAds();
        ads.HideRighrBanner();
    });
}

// Shows the loading panel and, one second later, loads the main menu. OnClickNext and OnClickHome
// both leave through here.
void GameManager::LoadGamePlay() {
    // Unfrozen first, or the delayed load would wait a million seconds.
    TimeScale(1.0f);
    SetActivePanel(false, false, false, true, false);
    Invoke(&GameManager::loadlevelMain, kLoadDelay);
}

// Can also be called by name, which skips the loading panel, the delay and the reset of the time
// scale.
void GameManager::loadlevelMain() { ALLOperation = GetApp().LoadSceneAsync("MainMenu"); }

// The controller and the countdown must sit on the same object, gameController; both lookups
// assert that they are there.
GameController& GameManager::Controller() const {
    GameController* controller = gameController->GetComponent<GameController>();
    CITYBUS_ASSERT(controller, "GameManager: gameController carries no GameController");
    return *controller;
}

Timer& GameManager::Countdown() const {
    Timer* timer = gameController->GetComponent<Timer>();
    CITYBUS_ASSERT(timer, "GameManager: gameController carries no Timer");
    return *timer;
}

// Needs the Player found in Start, and that object has to carry the PlayerController itself.
PlayerController& GameManager::Bus() const {
    PlayerController* bus = Player->GetComponent<PlayerController>();
    CITYBUS_ASSERT(bus, "GameManager: the object tagged \"Player\" has no PlayerController");
    return *bus;
}

// Null when the stored number addresses no city, so callers test the result before reading it.
const City* GameManager::StoredCity() const {
    return Controller().CityAt(GetPrefs().GetInt(keys::kCurrentLevel));
}

const CityPaths* GameManager::StoredRoute() const {
    return Controller().RouteAt(GetPrefs().GetInt(keys::kCurrentLevel),
                                GetPrefs().GetInt(keys::kSelectedPath));
}

// Guides come from a list of their own in the city, so a route may exist without a guide, and each
// is tested separately.
GameObject* GameManager::StoredGuideObject() const {
    return Controller().GuideObjectAt(GetPrefs().GetInt(keys::kCurrentLevel),
                                      GetPrefs().GetInt(keys::kSelectedPath));
}

/// Child 1 of the city's start stop: the marker the bus hides when boarding begins.
void GameManager::ShowStartStopMarker() const {
    // Children count from zero, so a start stop needs at least two of them.
    if (Transform* pick = Controller().PickPointAt(GetPrefs().GetInt(keys::kCurrentLevel)))
        pick->GetChild(1).GetGameObject().SetActive(true);
}

// Lasts until something sets the scale back to 1, as resuming, restarting and leaving for the menu
// do.
void GameManager::Freeze() { TimeScale(ZeroTime); }

} // namespace citybus
