#pragma once

#include "platform/Assert.h"

#include <string>
#include <string_view>

// Every preference key the game uses; components use these, never literals.
// Texts are exact, case and odd spellings included: fixing a typo would orphan saved values.
namespace citybus::keys {

inline constexpr std::string_view kTotalCash = "TotalCash";
// Prefix only: the full key carries a bus index, see PlayerLockKey.
inline constexpr std::string_view kPlayerLock = "PlayerLock";
inline constexpr std::string_view kSelectedPlayer = "SelectedPlayer";
inline constexpr std::string_view kSelectedCountry = "SelectedCountry";
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";
inline constexpr std::string_view kCurrentContinent = "CurrentContinent";
inline constexpr std::string_view kSelectedPath = "SelectedPath";
inline constexpr std::string_view kRouteSelected = "RouteSelected";
inline constexpr std::string_view kHitTrigger = "HitTrigger";
inline constexpr std::string_view kRestart = "Restart";
inline constexpr std::string_view kRoute = "Route";
inline constexpr std::string_view kOldCity = "OldCity";
inline constexpr std::string_view kOldPath = "OldPath";
inline constexpr std::string_view kSpawnPointsGenerated = "SpwanPointsGenrated";
inline constexpr std::string_view kIsMusicSet = "isMusicSet";
inline constexpr std::string_view kIsMusicAudio = "IsMusicAuio";
inline constexpr std::string_view kIsSoundAudio = "IsSoundAuio";
inline constexpr std::string_view kDialogue = "Dialogue";
inline constexpr std::string_view kController = "Controller";

// Ownership key of the bus at a zero-based catalogue index: the prefix, then the index in decimal.
inline std::string PlayerLockKey(int busIndex) {
    CITYBUS_ASSERT(busIndex >= 0, "PlayerLockKey: a bus index is never negative");
    return std::string(kPlayerLock) + std::to_string(busIndex);
}

} // namespace citybus::keys
