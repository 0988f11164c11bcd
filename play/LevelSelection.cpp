/*
 * Fills the route board from the stored city and turns button presses into stored preferences. In
 * the driving scene Start and Update lead to FillAll, which asks the game controller for the city
 * and its routes, and OnClickSelect hands the picked route back to that controller and lets time
 * run. In the menu the same component stores a continent, then a country, and derives the city
 * number from them. The preferences are the state shared between the two uses, so each pick is
 * written before the code that reads it back runs.
 */
#include "play/LevelSelection.h"

#include "ads/ADSManager.h"
#include "platform/Application.h"
#include "platform/Assert.h"
#include "platform/TextFormat.h"
#include "play/GameController.h"
#include "play/GameManager.h"
#include "state/PrefKeys.h"

#include <cmath>
#include <string>

namespace citybus {

namespace {
constexpr std::string_view kAdsPrefix = "Banner Main menu==>";
constexpr int kSecondsPerHour = 3600;
constexpr float kSecondsPerMinute = 60.0f;
constexpr int kFirstRandomCountry = 5; ///< from this country number on the city is drawn at random
constexpr int kRandomCities = 3;       ///< the random city is 1, 2 or 3

void SetMarkActive(const Ref<Image>& mark, bool active) { mark->GetGameObject().SetActive(active); }
} // namespace

const InvokeTable& LevelSelection::Invokables() const {
    using Of = InvokableOf<LevelSelection>;
    // Built on the first call and shared by every instance; it binds member functions, not
    // objects.
    static const InvokeTable table{
        Of::Of("OnClickSelect", &LevelSelection::OnClickSelect),
        Of::Of("onContinentSelect", &LevelSelection::onContinentSelect),
        Of::Of("Selector", &LevelSelection::Selector),
        Of::Of("onClickLevel", &LevelSelection::onClickLevel),
        Of::Of("CountrySelectorSprities", &LevelSelection::CountrySelectorSprities),
        Of::Of("onClickBack", &LevelSelection::onClickBack),
        Of::Of("OnClickNext", &LevelSelection::OnClickNext)};
    return table;
}

void LevelSelection::Start() {
    m_gameManager = GetComponent<GameManager>();
    // MenuPanels is no Component, so the reference keeps the component side of the same object and
    // Menu() casts back. A missing menu leaves it null.
    m_menu = dynamic_cast<Component*>(GetComponent<MenuPanels>());
    // Taken before FillAll, because TimeConversion subtracts it; at the first fill hardly any time
    // has passed.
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
    // Cleared after the fill, so later frames return early until the flag is written as 1 again.
    GetPrefs().SetInt(keys::kHitTrigger, 0);
}

void LevelSelection::FillAll() {
    for (std::size_t i = 0; i < routes.size(); ++i) {
        const int level = GetPrefs().GetInt(keys::kCurrentLevel);
        const City* city = gameController ? gameController->CityAt(level) : nullptr;
        if (!city) continue; // no city picked yet, or a stored number that names none
        // A city number past the last title leaves the picture as it was.
        if (level <= static_cast<int>(titleImages.size()))
            showImage->sprite = titleImages[static_cast<std::size_t>(level - 1)];
        RoutesSelection& row = routes[i];
        row.currentStation->text = city->startingCityName;
        const CityPaths* route = gameController->RouteAt(level, static_cast<int>(i) + 1);
        if (!route) continue;
        row.nextStation->text = route->endCityName;
        row.distance->text = std::to_string(route->pathDistane) + " KM";
        // TimeConversion takes its input from gameTime and leaves its result in hours and minutes,
        // so it has to run between this line and the label below.
        gameTime = route->gameShowTime;
        TimeConversion();
        row.time->text = FormatTwoDigits(hours) + " Hours " + FormatTwoDigits(minutes) + " Mints";
    }
}

void LevelSelection::TimeConversion() {
    elapsed = GetApp().GetTime().GetTime() - t;
    RemainingTime = gameTime - elapsed;
    // Without the floor at 0, 30 s of overrun would round down to -1 hours.
    if (RemainingTime <= 0.0f) RemainingTime = 0.0f;
    // Whole hours first, then whole minutes of the rest: 9000 s left gives 2 hours, and (9000 -
    // 7200) / 60 gives 30 minutes. Leftover seconds are dropped, so 59 s shows as 0 and 0.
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
    // Closing the board directly skips the game manager, which froze the clock for it, so the
    // normal time scale is restored here.
    GetApp().GetTime().SetTimeScale(1.0f);
}

void LevelSelection::onContinentSelect(int Level_NO) {
    PreferenceStore& prefs = GetPrefs();
    // A later country pick overwrites the city; without one the continent number stays the city.
    prefs.SetInt(keys::kCurrentLevel, Level_NO);
    prefs.SetInt(keys::kCurrentContinent, Level_NO);
    LevelSelectionPanel->SetActive(false);
    CountryPanel->SetActive(true);
    GetLog().Info(std::to_string(Level_NO));
    auto* groups = CountrySelector->GetComponent<ContinentGroups>();
    CITYBUS_ASSERT(groups, "LevelSelection: the CountrySelector object carries no country groups");
    groups->ActiveContinent(Level_NO);
}

void LevelSelection::Selector() {
    // Marks start at index 0 and continents at 1: continent 2 lights entry 1. A stored 0 gives -1,
    // which matches no entry and switches all marks off.
    const int marked = GetPrefs().GetInt(keys::kCurrentContinent) - 1;
    for (std::size_t i = 0; i < citySelector.size(); ++i) {
        if (static_cast<int>(i) == marked) {
            GetLog().Info("Value of I----->" + std::to_string(i));
            SetMarkActive(citySelector[i], true);
            GetLog().Info("in City Selector if");
        } else {
            SetMarkActive(citySelector[i], false);
        }
    }
}

void LevelSelection::onClickLevel(int Country_number) {
    PreferenceStore& prefs = GetPrefs();
    prefs.SetInt(keys::kSelectedCountry, Country_number);
    // Reads the country back from the preferences, so it must follow the write above.
    CountrySelectorSprities();
    const int city = Country_number < kFirstRandomCountry ? Country_number
                                                          : GetApp().GetRandom().Range(1, kRandomCities + 1);
    // Country 3 stores city 3, country 7 a random city from 1 to 3 since the upper bound of the
    // draw is exclusive, and country 0 becomes city 1.
    prefs.SetInt(keys::kCurrentLevel, city == 0 ? 1 : city);
    // Only a pick made while this key is still 0 logs the message and sets it to 1.
    if (prefs.GetInt(keys::kRoute) != 0) return;
    GetLog().Info(kFirstPickLog);
    prefs.SetInt(keys::kRoute, 1);
}

void LevelSelection::CountrySelectorSprities() {
    PreferenceStore& prefs = GetPrefs();
    // Tests for the key, not for 0, because 0 is itself a country number with a mark. Before the
    // first pick the marks stay as the scene set them.
    if (!prefs.HasKey(keys::kSelectedCountry)) return;
    for (std::size_t i = 0; i < CountrySelectorImages.size(); ++i) {
        // The stored number is the entry index itself: country 3 marks entry 3.
        const int country = prefs.GetInt(keys::kSelectedCountry);
        GetLog().Info(std::to_string(country) + "------->");
        SetMarkActive(CountrySelectorImages[i], static_cast<int>(i) == country);
    }
}

void LevelSelection::onClickBack() { Menu().PanelActivity(false, false, false, false, false, true); }

void LevelSelection::OnClickNext() { Menu().LoadGamePlay(); }

LevelSelection::MenuPanels& LevelSelection::Menu() const {
    CITYBUS_ASSERT(m_menu, "LevelSelection: the picker needs the main menu on its object");
    // The cast succeeds for a non-null m_menu, since Start took it from a MenuPanels.
    return dynamic_cast<MenuPanels&>(*m_menu);
}

} // namespace citybus
