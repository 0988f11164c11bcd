/*
 * Gives each generated texture a constant name, so that materials and the list behind Names and
 * Contains share one spelling.
 */
#pragma once

#include <span>
#include <string_view>

namespace citybus {

/// The textures the renderer generates from code (no image files), by name. Materials name them
/// in `mainTexture`.
class TextureCatalog {
public:
    // A new constant here is not known to Contains until it is also added to the array in the
    // source file.
    static constexpr std::string_view kWhite = "white";
    static constexpr std::string_view kAsphalt = "asphalt";
    static constexpr std::string_view kRoadSnow = "road-snow";
    static constexpr std::string_view kRoadForest = "road-forest";
    static constexpr std::string_view kSideSnow = "side-snow";
    static constexpr std::string_view kSideForest = "side-forest";
    static constexpr std::string_view kGrass = "grass";
    static constexpr std::string_view kSnow = "snow";
    static constexpr std::string_view kPavement = "pavement";
    static constexpr std::string_view kBuilding = "building";
    static constexpr std::string_view kSkySnow = "sky-snow";
    static constexpr std::string_view kSkyForest = "sky-forest";
    static constexpr std::string_view kSkyDay = "sky-day";

    // The span views a constant array that lives as long as the program, so callers may keep it.
    static std::span<const std::string_view> Names();
    static bool Contains(std::string_view name);
};

} // namespace citybus
