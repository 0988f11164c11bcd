#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace citybus {

/// One route of a city as the route board shows it.
struct RouteContent {
    std::string to;
    int km = 0;
    int fare = 0;
    int shownMinutes = 0;
};

struct CityContent {
    std::string name;
    std::vector<RouteContent> routes;
};

/// A named city list; country n selects list n (1 to 8).
struct CityListContent {
    std::string name;
    std::vector<CityContent> cities;
};

struct CountryContent {
    int number = 0;
    std::string name;
};

struct ContinentContent {
    int number = 0;
    std::string name;
    std::vector<CountryContent> countries;
};

struct CatalogueContent {
    std::string defaultList;            ///< the list the scene gives when no country names one
    std::vector<CityListContent> lists; ///< China … Australia, then the list no country selects
    std::vector<ContinentContent> continents;
};

struct BusTuningContent {
    float mass = 0;            ///< kg
    float engineForce = 0;     ///< N at the wheels
    float topSpeedKmh = 0;     ///< km/h
    float brakeForce = 0;      ///< N
    float steeringLockDeg = 0; ///< degrees at full lock
    float wheelBase = 0;       ///< m
};

struct BusContent {
    std::string name;
    float price = 0;
    float speed = 0, braking = 0, handling = 0; ///< store stat bars, 0..1
    glm::vec3 color{1.0f};
    BusTuningContent tuning;
};

/// A route on the map: grid nodes from the start area's node, each leg along one street.
struct PhysicalRouteContent {
    std::vector<glm::ivec2> nodes;
    float timeLimit = 0; ///< s
    bool tollOnFirstLeg = false;
};

/// Start area of city number `city` (1 to 4), shared by every country.
struct StartAreaContent {
    int city = 0;
    glm::ivec2 node{0};
    glm::ivec2 heading{0}; ///< unit grid direction the bus starts in
    std::vector<PhysicalRouteContent> routes;
};

struct TrafficLoopContent {
    std::string name;
    std::vector<glm::ivec2> nodes; ///< a closed loop of grid nodes
    int vehicles = 0;
    float speed = 0; ///< m/s
};

/// What a district builds on its blocks.
enum class DistrictKind { Downtown, Shops, Houses, Industry, Park };

/// A rectangle of blocks built alike; block (c, r) lies between nodes (c, r) and (c + 1, r + 1).
struct DistrictContent {
    std::string name;
    DistrictKind kind = DistrictKind::Shops;
    glm::ivec2 first{0}, last{0}; ///< corner blocks, both included
    int buildingsPerBlock = 0, treesPerBlock = 0;
};

struct WorldContent {
    int columns = 0, rows = 0;
    float spacing = 0;   ///< m between streets
    glm::vec2 origin{0}; ///< world x, z of node (0, 0)
    float roadWidth = 0; ///< m
    std::vector<StartAreaContent> startAreas;
    std::vector<TrafficLoopContent> traffic;
    int scenerySeed = 1, buildingsPerBlock = 0, treesPerBlock = 0;
    /// Later districts win where they overlap; a block in none takes its kind from how far it lies
    /// from the middle of the map, with the scenery-wide counts.
    std::vector<DistrictContent> districts;

    /// The district that builds block (c, r): the last one holding it; null for a block in none.
    const DistrictContent* DistrictAt(int c, int r) const {
        for (auto d = districts.rbegin(); d != districts.rend(); ++d)
            if (c >= d->first.x && c <= d->last.x && r >= d->first.y && r <= d->last.y) return &*d;
        return nullptr;
    }

    glm::vec3 NodePosition(const glm::ivec2& node) const {
        return {origin.x + spacing * static_cast<float>(node.x), 0.0f,
                origin.y + spacing * static_cast<float>(node.y)};
    }
};

struct Content {
    CatalogueContent catalogue;
    std::vector<BusContent> buses;
    WorldContent world;
};

/// Routes a route can have waypoints for; more is a content error.
inline constexpr std::size_t kMaxRouteWaypoints = 8;

/// The most content may hold (the README lists them); past these a file is refused, so a broken
/// or hostile file cannot make the game build without end.
struct ContentLimits {
    static constexpr std::size_t kLists = 16;
    static constexpr std::size_t kCitiesPerList = 16;
    static constexpr std::size_t kRoutesPerCity = 8;
    static constexpr std::size_t kContinents = 4;
    static constexpr std::size_t kCountriesPerContinent = 16;
    static constexpr std::size_t kBuses = 32;
    static constexpr std::size_t kStartAreas = 4;
    static constexpr std::size_t kRoutesPerArea = 8;
    static constexpr std::size_t kTrafficLoops = 32;
    static constexpr std::size_t kLoopNodes = 64;
    static constexpr std::size_t kDistricts = 256;
    static constexpr int kVehicles = 200;     ///< over all traffic loops
    static constexpr int kBuildings = 20000;  ///< over the whole grid
    static constexpr int kTrees = 40000;      ///< over the whole grid
    static constexpr int kGridNode = 1000000; ///< largest column or row a node may name at all
};

/// Reads and checks catalogue.json, buses.json and world.json in `directory`. On the first
/// problem returns nothing and sets `error` to one line naming the file, the entry and the field.
std::optional<Content> LoadContent(const std::string& directory, std::string& error);

} // namespace citybus
