#include "bench/ScaledContent.h"

#include "scenes/Content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace citybus {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxVehiclesPerLoop = 20; // the content loader's limit

/// How many tiles along X one copy of a loop spans: 1 unless one copy per tile would pass the
/// loader's count of loops, then the fewest that fit (a loop stretched over them carries their cars).
int TilesPerLoop(std::size_t loops, int mapTiles) {
    for (int span = 1; span < mapTiles; ++span)
        if (mapTiles % span == 0 &&
            loops * static_cast<std::size_t>(mapTiles / span * mapTiles) <= ContentLimits::kTrafficLoops)
            return span;
    return mapTiles;
}

nlohmann::json ScaleWorld(nlohmann::json world, const ContentScale& scale) {
    nlohmann::json& grid = world["grid"];
    const int columns = grid["columns"].get<int>();
    const int rows = grid["rows"].get<int>();
    grid["columns"] = columns * scale.mapTiles;
    grid["rows"] = rows * scale.mapTiles;
    const nlohmann::json shipped = world["traffic"];
    const int span = TilesPerLoop(shipped.size(), scale.mapTiles);
    nlohmann::json traffic = nlohmann::json::array();
    for (int tx = 0; tx < scale.mapTiles; tx += span)
        for (int ty = 0; ty < scale.mapTiles; ++ty)
            for (nlohmann::json loop : shipped) {
                // The loops run along the grid's lines, so moving their east-most corners east
                // stretches them over `span` tiles along the same streets.
                int east = 0;
                for (const nlohmann::json& node : loop["nodes"])
                    east = std::max(east, node[0].get<int>());
                for (nlohmann::json& node : loop["nodes"]) {
                    const int x = node[0].get<int>();
                    node[0] = x + tx * columns + (x == east ? (span - 1) * columns : 0);
                    node[1] = node[1].get<int>() + ty * rows;
                }
                if (tx || ty)
                    loop["name"] =
                        loop["name"].get<std::string>() + std::to_string(tx) + "-" + std::to_string(ty);
                loop["vehicles"] =
                    std::min(kMaxVehiclesPerLoop, loop["vehicles"].get<int>() * scale.trafficMul * span);
                traffic.push_back(std::move(loop));
            }
    // More cars than the loader takes are thinned evenly over the loops.
    int vehicles = 0;
    for (const nlohmann::json& loop : traffic)
        vehicles += loop["vehicles"].get<int>();
    if (vehicles > ContentLimits::kVehicles)
        for (nlohmann::json& loop : traffic)
            loop["vehicles"] = loop["vehicles"].get<int>() * ContentLimits::kVehicles / vehicles;
    world["traffic"] = std::move(traffic);
    // Every tile gets the shipped districts; the blocks between tiles take the default.
    nlohmann::json& scenery = world["scenery"];
    if (scenery.contains("districts")) {
        nlohmann::json districts = nlohmann::json::array();
        for (int tx = 0; tx < scale.mapTiles; ++tx)
            for (int ty = 0; ty < scale.mapTiles; ++ty)
                for (nlohmann::json district : scenery["districts"]) {
                    for (nlohmann::json& block : district["blocks"]) {
                        block[0] = block[0].get<int>() + tx * columns;
                        block[1] = block[1].get<int>() + ty * rows;
                    }
                    districts.push_back(std::move(district));
                }
        scenery["districts"] = std::move(districts);
    }
    return world;
}

} // namespace

std::string WriteScaledContent(const std::string& from, const std::string& world, const std::string& to,
                               const ContentScale& scale) {
    std::error_code error;
    fs::create_directories(to, error);
    if (error) return "cannot create " + to + ": " + error.message();
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        if (!entry.is_regular_file() || entry.path().filename() == "world.json") continue;
        fs::copy_file(entry.path(), fs::path(to) / entry.path().filename(),
                      fs::copy_options::overwrite_existing, error);
        if (error) return "cannot copy " + entry.path().string() + ": " + error.message();
    }
    if (error) return "cannot read " + from + ": " + error.message();
    std::ifstream in(world);
    if (!in) return "cannot read " + world;
    const nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded()) return world + " is not JSON";
    const fs::path target = fs::path(to) / "world.json";
    std::ofstream out(target);
    out << ScaleWorld(parsed, scale).dump(1);
    if (!out) return "cannot write " + target.string();
    return {};
}

} // namespace citybus
