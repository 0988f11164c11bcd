#pragma once

#include "scenes/Content.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace citybus {

/// A physical route laid out on the right-hand lane, from the start stop to its end stop.
struct RouteLayout {
    std::vector<glm::vec3> path;      ///< lane points: start stop, each corner, the end stop
    std::vector<glm::vec3> waypoints; ///< the corners and the end stop (at most 8)
    glm::vec3 endStop{0.0f};          ///< centre of the end stop's volume, on the lane
    float endStopYaw = 0.0f;          ///< degrees: the bus's heading at the end stop
    glm::vec3 endStopShelter{0.0f};   ///< where the alighting passengers walk to, on the pavement
    float timeLimit = 0.0f;           ///< s
    int tollPlaza = -1;               ///< index into WorldLayout::tollPlazas, or -1
};

/// The shared start area of one city number.
struct StartAreaLayout {
    int city = 0;
    glm::vec3 busStart{0.0f};
    float busYaw = 0.0f; ///< degrees about +Y; 0 faces +Z
    glm::vec3 driverStart{0.0f};
    glm::vec3 startStop{0.0f};      ///< centre of the start stop's volume, on the lane
    glm::vec3 passengerGroup{0.0f}; ///< where the waiting passengers stand, on the pavement
    std::vector<RouteLayout> routes;
};

struct TollPlazaLayout {
    glm::vec3 position{0.0f}; ///< centre of the lane at the barrier
    float yaw = 0.0f;
};

struct TrafficLayout {
    std::vector<glm::vec3> loop; ///< closed lane path
    int vehicles = 0;
    float speed = 0.0f;
};

/// A building or tree: a box on the ground.
struct LotLayout {
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};
    bool tree = false;
    int block = 0; ///< index into WorldLayout::blocks
    int side = 0;  ///< the block edge it stands on: 0 −Z, 1 +X, 2 +Z, 3 −X
    DistrictKind district = DistrictKind::Shops;
};

/// The ground between four streets.
struct BlockLayout {
    glm::vec3 centre{0.0f};
    float size = 0.0f;      ///< m across, kerb to kerb
    float buildable = 0.0f; ///< m across the square lots and trees stand in, centred on `centre`
    DistrictKind district = DistrictKind::Shops;
};

/// A straight street between two junctions.
struct StreetLayout {
    glm::vec3 centre{0.0f};
    float length = 0.0f; ///< m, junction edge to junction edge
    float yaw = 0.0f;    ///< degrees; 0 runs along Z
};

struct RoadLayout {
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f}; ///< x, z extent of the street piece; y is its thickness
};

/// Where everything of the driving map stands, derived from the world content alone.
struct WorldLayout {
    std::vector<StartAreaLayout> startAreas; ///< index = city number − 1
    std::vector<TollPlazaLayout> tollPlazas;
    std::vector<TrafficLayout> traffic;
    std::vector<RoadLayout> roads;
    std::vector<LotLayout> lots;
    std::vector<BlockLayout> blocks;
    std::vector<StreetLayout> streets;
    std::vector<glm::vec3> junctions;
    float roadWidth = 0.0f;  ///< m, kerb to kerb
    float pavement = 0.0f;   ///< m beside each street
    float laneOffset = 0.0f; ///< m from the street's centre line to the lane's
    glm::vec3 minCorner{0.0f}, maxCorner{0.0f};
};

WorldLayout BuildWorldLayout(const WorldContent& world);

// A park's lawn, in metres from the corner of its buildable square of `inner` metres: two paths
// cross it through the middle and a round pond lies in its far quarter. Trees keep clear of both.
inline constexpr float kParkPath = 4.0f; ///< m wide
inline glm::vec2 ParkPondCentre(float inner) { return glm::vec2(inner * 0.72f); }
inline float ParkPondRadius(float inner) { return inner * 0.13f; }

/// +X side of a heading in the ground plane: facing +Z, the right is +X.
inline glm::vec3 RightOf(const glm::vec3& heading) { return {heading.z, 0.0f, -heading.x}; }
/// Degrees about +Y that turn +Z onto the heading.
float YawOf(const glm::vec3& heading);

} // namespace citybus
