#pragma once

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace citybus {

/// One route from a starting city, filled by the scene.
struct CityPaths {
    std::string endCityName;
    Ref<GameObject> pathSprite;                    ///< the route's path marking
    float gameTime = 0.0f;                         ///< s of scaled time: the route's time limit
    float gameShowTime = 0.0f;                     ///< s: the duration the route board shows
    std::int32_t pathDistane = 0;                  ///< km, shown with " KM"
    std::int32_t cash = 0;                         ///< the route's fare
    Ref<Transform> pessengerDropPoint;             ///< the route's end stop
    std::vector<Ref<Transform>> distanceWaypoints; ///< at most 8
};

} // namespace citybus
