#include "play/LevelSelection.h"

#include "ads/ADSManager.h"
#include "platform/Application.h"
#include "platform/TextFormat.h"
#include "play/GameController.h"
#include "play/GameManager.h"
#include "state/PrefKeys.h"

#include <cmath>

namespace citybus {

namespace {
constexpr std::string_view kAdsPrefix = "Banner Main menu==>";
constexpr int kSecondsPerHour = 3600;
constexpr float kSecondsPerMinute = 60.0f;
} // namespace

const InvokeTable& LevelSelection::Invokables() const {
    static const InvokeTable table{
        InvokableOf<LevelSelection>::Of("OnClickSelect", &LevelSelection::OnClickSelect)};
    return table;
}

void LevelSelection::Start() {
    m_gameManager = GetComponent<GameManager>();
    t = GetApp().GetTime().GetTime();
    FillAll();
    ADSManager::Wrapped(GetApp(), kAdsPrefix, [](ADSManager& ads) {
        ads.ShowTopBanner();
        ads.HideRighrBanner();
    });
}

void LevelSelection::Update() {
    // Several writes of the flag before this frame count as one refresh.
    if (GetPrefs().GetInt(keys::kHitTrigger) != 1) return;
    FillAll();
    GetPrefs().SetInt(keys::kHitTrigger, 0);
}

void LevelSelection::FillAll() {
    for (std::size_t i = 0; i < routes.size(); ++i) {
        const int level = GetPrefs().GetInt(keys::kCurrentLevel);
        const City* city = gameController ? gameController->CityAt(level) : nullptr;
        if (!city) continue; // no city picked yet, or a stored number that names none
        if (level <= static_cast<int>(titleImages.size()))
            showImage->sprite = titleImages[static_cast<std::size_t>(level - 1)];
        RoutesSelection& row = routes[i];
        row.currentStation->text = city->startingCityName;
        const CityPaths* route = gameController->RouteAt(level, static_cast<int>(i) + 1);
        if (!route) continue;
        row.nextStation->text = route->endCityName;
        row.distance->text = std::to_string(route->pathDistane) + " KM";
        gameTime = route->gameShowTime;
        TimeConversion();
        row.time->text = FormatTwoDigits(hours) + " Hours " + FormatTwoDigits(minutes) + " Mints";
    }
}

void LevelSelection::TimeConversion() {
    elapsed = GetApp().GetTime().GetTime() - t;
    RemainingTime = gameTime - elapsed;
    if (RemainingTime <= 0.0f) RemainingTime = 0.0f;
    hours = static_cast<int>(std::floor(RemainingTime / static_cast<float>(kSecondsPerHour)));
    minutes = static_cast<int>(
        std::floor((RemainingTime - static_cast<float>(hours * kSecondsPerHour)) / kSecondsPerMinute));
}

void LevelSelection::OnClickSelect(int path) {
    PreferenceStore& prefs = GetPrefs();
    prefs.SetInt(keys::kSelectedPath, path);
    GetLog().Info("SelectPath" + std::to_string(prefs.GetInt(keys::kCurrentLevel)));
    gameController->_GameController(prefs.GetInt(keys::kCurrentLevel), path);
    prefs.SetInt(keys::kRouteSelected, 1);
    // Closed directly, not through the panel switch; the audio pause stays until boarding ends.
    if (m_gameManager) m_gameManager->routeSelectionPanael->SetActive(false);
    GetApp().GetTime().SetTimeScale(1.0f);
}

} // namespace citybus
