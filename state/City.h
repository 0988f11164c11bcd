#pragma once

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "state/CityPaths.h"

#include <string>
#include <vector>

namespace citybus {

/// One starting city and its routes; route number p (one-based) is entry p − 1.
struct City {
    std::string startingCityName;
    std::vector<CityPaths> cityPath;
    std::vector<Ref<GameObject>> pathPointsObject; ///< one guide object per route, parallel to cityPath
};

} // namespace citybus
