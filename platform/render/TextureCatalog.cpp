/*
 * Holds the list of built-in texture names and checks a name against it by a plain, case-sensitive
 * search.
 */
#include "platform/render/TextureCatalog.h"

#include <algorithm>
#include <array>

namespace citybus {

namespace {
// The size is written out: a fourteenth name does not compile until it is raised.
constexpr std::array<std::string_view, 13> kNames{
    TextureCatalog::kWhite,      TextureCatalog::kAsphalt,  TextureCatalog::kRoadSnow,
    TextureCatalog::kRoadForest, TextureCatalog::kSideSnow, TextureCatalog::kSideForest,
    TextureCatalog::kGrass,      TextureCatalog::kSnow,     TextureCatalog::kPavement,
    TextureCatalog::kBuilding,   TextureCatalog::kSkySnow,  TextureCatalog::kSkyForest,
    TextureCatalog::kSkyDay,
};
} // namespace

std::span<const std::string_view> TextureCatalog::Names() { return kNames; }

// Only whole names match, so "road" is not found although "road-snow" is.
bool TextureCatalog::Contains(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

} // namespace citybus
