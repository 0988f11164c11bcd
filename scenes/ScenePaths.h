/*
 * Spells out where widgets sit in the object tree, as slash-separated names from the canvas down.
 * Paths under Canvas belong to the menu, those under GameCanvas to the driving scene. Numbered
 * widgets get their path from a function that joins the number into the name. Since these are
 * plain strings, a renamed or moved object leaves its path stale without a compile error.
 */
#pragma once

#include <string>

// Object paths of the buttons a player presses; the autopilot and the tests press them by path.
namespace citybus::paths {

inline constexpr const char* kConsentAccept = "Canvas/Consent/Accept";
inline constexpr const char* kPlay = "Canvas/Menu/Play";
inline constexpr const char* kMenuCash = "Canvas/Menu/CashBar/Cash";
inline constexpr const char* kQuitYes = "Canvas/Quit/Yes";
inline constexpr const char* kStoreNext = "Canvas/Store/Next";
inline constexpr const char* kStorePrevious = "Canvas/Store/Previous";
inline constexpr const char* kStoreBuy = "Canvas/Store/Buy";
inline constexpr const char* kStoreCash = "Canvas/Store/CashBar/Cash";
inline constexpr const char* kStorePrice = "Canvas/Store/Price";
inline constexpr const char* kStoreLock = "Canvas/Store/Lock";
inline constexpr const char* kPickerNext = "Canvas/LevelSelection/Countries/Next";
// The button paths repeat this text instead of building on the constant, so renaming the panel
// means changing ContinentButton too.
inline constexpr const char* kPickerContinents = "Canvas/LevelSelection/Continents";
inline constexpr const char* kPickerCountries = "Canvas/LevelSelection/Countries";

inline std::string ContinentButton(int number) {
    return "Canvas/LevelSelection/Continents/Continent" + std::to_string(number);
}
// CountryButton(2, 5) ends in Groups/Group2/Country5; neither number is range-checked.
inline std::string CountryButton(int continent, int country) {
    return "Canvas/LevelSelection/Countries/Groups/Group" + std::to_string(continent) + "/Country" +
           std::to_string(country);
}

// Driving scene.
inline constexpr const char* kRouteBoard = "GameCanvas/RouteSelection";
inline std::string RouteButton(int route) {
    return "GameCanvas/RouteSelection/Row" + std::to_string(route) + "/Select";
}
inline constexpr const char* kTollPay = "GameCanvas/TollPlaza/Pay";
inline constexpr const char* kComplete = "GameCanvas/LevelComplete";
inline constexpr const char* kCompleteHome = "GameCanvas/LevelComplete/Home";
inline constexpr const char* kFailed = "GameCanvas/LevelFailed";
inline constexpr const char* kFailedRestart = "GameCanvas/LevelFailed/Restart";
inline constexpr const char* kPauseButton = "GameCanvas/Driving/Pause";
inline constexpr const char* kDrivingControls = "GameCanvas/Driving";

} // namespace citybus::paths
