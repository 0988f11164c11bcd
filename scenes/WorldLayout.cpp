#include "scenes/WorldLayout.h"

#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace citybus {

namespace {

constexpr float kBusStartAhead = 30.0f;  ///< m from the start node to the parked bus
constexpr float kStartStopAhead = 90.0f; ///< m from the start node to the start stop
constexpr float kEndStopBefore = 70.0f;  ///< m from a route's last node back to its end stop
constexpr float kTollAhead = 300.0f;     ///< m from the start node to the toll plaza
constexpr float kPavement = 4.0f;        ///< m of pavement beside each street

glm::vec3 Direction(const glm::ivec2& from, const glm::ivec2& to) {
    const glm::ivec2 d = to - from;
    return glm::normalize(glm::vec3(static_cast<float>(d.x), 0.0f, static_cast<float>(d.y)));
}

/// The lane point where a right-hand lane turns from one street onto the next.
glm::vec3 Corner(const glm::vec3& node, const glm::vec3& in, const glm::vec3& out, float offset) {
    if (glm::length(in - out) < 1e-4f) return node + RightOf(in) * offset;
    return node + RightOf(in) * offset + RightOf(out) * offset;
}

/// Lane points of a closed loop of nodes.
std::vector<glm::vec3> LoopPath(const WorldContent& world, const std::vector<glm::ivec2>& nodes,
                                float offset) {
    std::vector<glm::vec3> path;
    const std::size_t n = nodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::ivec2& prev = nodes[(i + n - 1) % n];
        const glm::ivec2& here = nodes[i];
        const glm::ivec2& next = nodes[(i + 1) % n];
        path.push_back(
            Corner(world.NodePosition(here), Direction(prev, here), Direction(here, next), offset));
    }
    return path;
}

RouteLayout LayRoute(const WorldContent& world, const PhysicalRouteContent& route, const glm::vec3& startStop,
                     float offset) {
    RouteLayout layout;
    layout.timeLimit = route.timeLimit;
    layout.path.push_back(startStop);
    for (std::size_t i = 1; i + 1 < route.nodes.size(); ++i) {
        const glm::vec3 corner =
            Corner(world.NodePosition(route.nodes[i]), Direction(route.nodes[i - 1], route.nodes[i]),
                   Direction(route.nodes[i], route.nodes[i + 1]), offset);
        layout.path.push_back(corner);
        layout.waypoints.push_back(corner);
    }
    const std::size_t last = route.nodes.size() - 1;
    const glm::vec3 heading = Direction(route.nodes[last - 1], route.nodes[last]);
    layout.endStop =
        world.NodePosition(route.nodes[last]) - heading * kEndStopBefore + RightOf(heading) * offset;
    layout.endStopYaw = YawOf(heading);
    layout.endStopShelter =
        layout.endStop + RightOf(heading) * (world.roadWidth * 0.5f - offset + kPavement * 0.5f);
    layout.path.push_back(layout.endStop);
    layout.waypoints.push_back(layout.endStop);
    return layout;
}

void LayRoads(const WorldContent& world, WorldLayout& layout) {
    const float length = world.spacing * static_cast<float>(world.columns - 1);
    const float depth = world.spacing * static_cast<float>(world.rows - 1);
    const float width = world.roadWidth + 2.0f * kPavement;
    for (int c = 0; c < world.columns; ++c) {
        const glm::vec3 a = world.NodePosition({c, 0});
        layout.roads.push_back({a + glm::vec3(0, 0, depth * 0.5f), glm::vec3(width, 0.1f, depth + width)});
    }
    for (int r = 0; r < world.rows; ++r) {
        const glm::vec3 a = world.NodePosition({0, r});
        layout.roads.push_back({a + glm::vec3(length * 0.5f, 0, 0), glm::vec3(length + width, 0.1f, width)});
    }
    layout.roadWidth = world.roadWidth;
    layout.pavement = kPavement;
    for (int c = 0; c < world.columns; ++c)
        for (int r = 0; r < world.rows; ++r) {
            const glm::vec3 node = world.NodePosition({c, r});
            layout.junctions.push_back(node);
            const float span = world.spacing - width;
            if (c + 1 < world.columns)
                layout.streets.push_back({node + glm::vec3(world.spacing * 0.5f, 0, 0), span, 90.0f});
            if (r + 1 < world.rows)
                layout.streets.push_back({node + glm::vec3(0, 0, world.spacing * 0.5f), span, 0.0f});
        }
    layout.minCorner = world.NodePosition({0, 0}) - glm::vec3(width, 0, width);
    layout.maxCorner = world.NodePosition({world.columns - 1, world.rows - 1}) + glm::vec3(width, 0, width);
}

/// Footprints a district builds: width along the street, depth back from it, height (m).
struct LotSizes {
    glm::vec2 width, depth, height;
};

LotSizes SizesOf(DistrictKind kind) {
    switch (kind) {
    case DistrictKind::Downtown: return {{26, 40}, {24, 34}, {24, 52}};
    case DistrictKind::Houses: return {{20, 32}, {14, 20}, {6, 8}};
    case DistrictKind::Industry: return {{36, 58}, {30, 44}, {8, 14}};
    case DistrictKind::Shops:
    case DistrictKind::Park: break;
    }
    return {{18, 30}, {18, 28}, {10, 24}};
}

/// The kind and counts of block (c, r): the last district holding it, else by how far it lies
/// from the middle of the map (towers in the middle, shops round them, houses at the edge).
DistrictContent DistrictOf(const WorldContent& world, int c, int r) {
    if (const DistrictContent* district = world.DistrictAt(c, r)) return *district;
    DistrictContent none;
    const glm::vec2 middle(static_cast<float>(world.columns - 2) * 0.5f,
                           static_cast<float>(world.rows - 2) * 0.5f);
    const float reach = std::max(1.0f, glm::length(middle + glm::vec2(0.5f)));
    const float share = glm::length(glm::vec2(static_cast<float>(c), static_cast<float>(r)) - middle) / reach;
    none.kind = share < 0.3f    ? DistrictKind::Downtown
                : share < 0.62f ? DistrictKind::Shops
                                : DistrictKind::Houses;
    none.buildingsPerBlock = world.buildingsPerBlock;
    none.treesPerBlock = world.treesPerBlock;
    return none;
}

/// Point `along` a block side, `back` metres in from the street (sides: 0 −Z, 1 +X, 2 +Z, 3 −X),
/// from the block's buildable corner of `inner` metres.
glm::vec3 OnSide(int side, float along, float back, float inner) {
    switch (side) {
    case 0: return {along, 0, back};
    case 1: return {inner - back, 0, along};
    case 2: return {along, 0, inner - back};
    default: return {back, 0, along};
    }
}

void LayBuildings(const DistrictContent& district, int block, const glm::vec3& corner, float inner,
                  Random& random, std::vector<LotLayout>& lots) {
    const LotSizes sizes = SizesOf(district.kind);
    constexpr float kGap = 3.0f; // m between neighbours on one side
    const int count = district.kind == DistrictKind::Park ? 0 : district.buildingsPerBlock;
    for (int side = 0; side < 4; ++side) {
        const int onSide = count / 4 + (side < count % 4 ? 1 : 0);
        if (onSide == 0) continue;
        // The −Z and +Z rows run the block's full length; the other two keep clear of their corners.
        const float from = side % 2 == 0 ? 0.0f : sizes.depth.y;
        const float slot = (inner - 2.0f * from) / static_cast<float>(onSide);
        for (int i = 0; i < onSide; ++i) {
            const float w = std::min(random.Range(sizes.width.x, sizes.width.y), slot - kGap);
            const float d = random.Range(sizes.depth.x, sizes.depth.y);
            const float h = random.Range(sizes.height.x, sizes.height.y);
            const float slack = (slot - kGap - w) * 0.5f;
            const float along = from + slot * (static_cast<float>(i) + 0.5f) + random.Range(-slack, slack);
            if (w < 6.0f) continue; // the side is too crowded for another lot
            const glm::vec3 centre = corner + OnSide(side, along, d * 0.5f, inner);
            const glm::vec3 size = side % 2 == 0 ? glm::vec3(w, h, d) : glm::vec3(d, h, w);
            lots.push_back({centre + glm::vec3(0, h * 0.5f, 0), size, false, block, side, district.kind});
        }
    }
}

void LayTrees(const DistrictContent& district, int block, const glm::vec3& corner, float inner,
              Random& random, std::vector<LotLayout>& lots) {
    const glm::vec3 size(1.2f, 6.0f, 1.2f);
    if (district.kind != DistrictKind::Park) {
        // Along the pavements, on the verge in front of the lots.
        for (int t = 0; t < district.treesPerBlock; ++t) {
            const int side = t % 4;
            const glm::vec3 spot = corner + OnSide(side, random.Range(4.0f, inner - 4.0f), -1.0f, inner);
            lots.push_back({spot + glm::vec3(0, 3.0f, 0), size, true, block, side, district.kind});
        }
        return;
    }
    // A park: trees all over the lawn, clear of the two paths that cross it and of the pond.
    const float half = inner * 0.5f;
    for (int t = 0; t < district.treesPerBlock; ++t) {
        glm::vec3 spot(random.Range(2.0f, inner - 2.0f), 0.0f, random.Range(2.0f, inner - 2.0f));
        for (float* axis : {&spot.x, &spot.z})
            if (std::abs(*axis - half) < kParkPath * 0.5f + 2.0f)
                *axis = half + (*axis < half ? -1.0f : 1.0f) * (kParkPath * 0.5f + 2.0f);
        const glm::vec2 pond = ParkPondCentre(inner);
        if (glm::length(glm::vec2(spot.x, spot.z) - pond) < ParkPondRadius(inner) + 3.0f) continue;
        lots.push_back({corner + spot + glm::vec3(0, 3.0f, 0), size, true, block, t % 4, district.kind});
    }
}

void LayLots(const WorldContent& world, WorldLayout& layout) {
    const float inset = world.roadWidth * 0.5f + kPavement + 2.0f;
    const float inner = world.spacing - 2.0f * inset;
    for (int c = 0; c + 1 < world.columns; ++c)
        for (int r = 0; r + 1 < world.rows; ++r) {
            const glm::vec3 corner = world.NodePosition({c, r}) + glm::vec3(inset, 0, inset);
            const int block = static_cast<int>(layout.blocks.size());
            const DistrictContent district = DistrictOf(world, c, r);
            layout.blocks.push_back({corner + glm::vec3(inner * 0.5f, 0, inner * 0.5f),
                                     world.spacing - world.roadWidth - 2.0f * kPavement, inner,
                                     district.kind});
            // Each block draws from its own seed, so a change to one district leaves the rest as they were.
            Random random(static_cast<std::uint64_t>(world.scenerySeed) * 1000003u +
                          static_cast<std::uint64_t>(block));
            LayBuildings(district, block, corner, inner, random, layout.lots);
            LayTrees(district, block, corner, inner, random, layout.lots);
        }
}

} // namespace

float YawOf(const glm::vec3& heading) { return glm::degrees(std::atan2(heading.x, heading.z)); }

WorldLayout BuildWorldLayout(const WorldContent& world) {
    WorldLayout layout;
    layout.laneOffset = world.roadWidth * 0.25f;
    const float offset = layout.laneOffset;
    layout.startAreas.resize(world.startAreas.size());
    for (const StartAreaContent& area : world.startAreas) {
        StartAreaLayout& out = layout.startAreas[static_cast<std::size_t>(area.city - 1)];
        out.city = area.city;
        const glm::vec3 node = world.NodePosition(area.node);
        const glm::vec3 heading(static_cast<float>(area.heading.x), 0.0f, static_cast<float>(area.heading.y));
        const glm::vec3 right = RightOf(heading);
        const float kerb = world.roadWidth * 0.5f;
        out.busStart = node + heading * kBusStartAhead + right * offset;
        out.busYaw = YawOf(heading);
        // Beside the parked bus, in line with its door: the intro walks the driver straight there.
        out.driverStart = node + heading * (kBusStartAhead - 5.0f) + right * (offset + 2.2f);
        out.startStop = node + heading * kStartStopAhead + right * offset;
        out.passengerGroup = node + heading * kStartStopAhead + right * (kerb + 2.5f);
        int toll = -1;
        for (const PhysicalRouteContent& route : area.routes) {
            RouteLayout laid = LayRoute(world, route, out.startStop, offset);
            if (route.tollOnFirstLeg) {
                if (toll < 0) {
                    toll = static_cast<int>(layout.tollPlazas.size());
                    layout.tollPlazas.push_back(
                        {node + heading * kTollAhead + right * offset, YawOf(heading)});
                }
                laid.tollPlaza = toll;
            }
            out.routes.push_back(std::move(laid));
        }
    }
    for (const TrafficLoopContent& loop : world.traffic)
        layout.traffic.push_back({LoopPath(world, loop.nodes, offset), loop.vehicles, loop.speed});
    LayRoads(world, layout);
    LayLots(world, layout);
    return layout;
}

} // namespace citybus
