#pragma once

#include <string>

namespace citybus {

/// How much bigger than the reference city a bench run plays.
struct ContentScale {
    int mapTiles = 1;   ///< the street grid repeated this many times along each side (2: 4× the area)
    int trafficMul = 1; ///< vehicles per traffic loop multiplied by this
    const char* name = "reference";
    bool shippedCity = false; ///< the shipped city as it is instead of the reference grown
};

/// Writes a copy of the content folder `from` into `to`, its world taken from the file `world` (a
/// city kept fixed, so the series measures against the same reference however the shipped one grows),
/// with the street grid tiled `mapTiles` times
/// along each side, every tile carrying the shipped traffic loops and districts, and the loops' vehicles
/// multiplied.
/// Where a copy per tile would pass the loader's count of loops, each copy stretches east over as
/// many tiles as it takes and carries their cars; past the loader's count of vehicles, every loop
/// carries fewer in proportion.
/// The start areas and routes stay on the first tile, so the same routes drive the same streets.
/// Returns an empty string, or what went wrong.
std::string WriteScaledContent(const std::string& from, const std::string& world, const std::string& to,
                               const ContentScale& scale);

} // namespace citybus
