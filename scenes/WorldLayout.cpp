#include "scenes/WorldLayout.h"

#include "platform/Random.h"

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

void LayLots(const WorldContent& world, WorldLayout& layout) {
    Random random(static_cast<std::uint64_t>(world.scenerySeed));
    const float inset = world.roadWidth * 0.5f + kPavement + 2.0f;
    const float inner = world.spacing - 2.0f * inset;
    for (int c = 0; c + 1 < world.columns; ++c)
        for (int r = 0; r + 1 < world.rows; ++r) {
            const glm::vec3 corner = world.NodePosition({c, r}) + glm::vec3(inset, 0, inset);
            const int block = static_cast<int>(layout.blocks.size());
            layout.blocks.push_back({corner + glm::vec3(inner * 0.5f, 0, inner * 0.5f),
                                     world.spacing - world.roadWidth - 2.0f * kPavement});
            // Buildings in a ring along the block's edges, trees along its pavements.
            for (int b = 0; b < world.buildingsPerBlock; ++b) {
                const float w = random.Range(18.0f, 34.0f);
                const float d = random.Range(18.0f, 30.0f);
                const float h = random.Range(8.0f, 45.0f);
                const int side = b % 4;
                const float along = random.Range(w * 0.5f, inner - w * 0.5f);
                glm::vec3 centre = corner;
                switch (side) {
                case 0: centre += glm::vec3(along, 0, d * 0.5f); break;
                case 1: centre += glm::vec3(inner - d * 0.5f, 0, along); break;
                case 2: centre += glm::vec3(along, 0, inner - d * 0.5f); break;
                default: centre += glm::vec3(d * 0.5f, 0, along); break;
                }
                layout.lots.push_back(
                    {centre + glm::vec3(0, h * 0.5f, 0), glm::vec3(w, h, d), false, block, side});
            }
            for (int t = 0; t < world.treesPerBlock; ++t) {
                const float along = random.Range(4.0f, inner - 4.0f);
                const int side = t % 4;
                glm::vec3 spot = corner;
                switch (side) {
                case 0: spot += glm::vec3(along, 0, -1.0f); break;
                case 1: spot += glm::vec3(inner + 1.0f, 0, along); break;
                case 2: spot += glm::vec3(along, 0, inner + 1.0f); break;
                default: spot += glm::vec3(-1.0f, 0, along); break;
                }
                layout.lots.push_back(
                    {spot + glm::vec3(0, 3.0f, 0), glm::vec3(1.2f, 6.0f, 1.2f), true, block, side});
            }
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
