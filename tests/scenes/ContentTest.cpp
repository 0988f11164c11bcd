#include "scenes/Content.h"
#include "scenes/WorldLayout.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace citybus {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::string kContent = CITYBUS_CONTENT_DIR;

Json Read(const std::string& name) {
    std::ifstream in(kContent + "/" + name);
    return Json::parse(in);
}

TEST(Content, ShippedContentLoadsAndKeepsItsPromises) {
    std::string error;
    const auto content = LoadContent(kContent, error);
    ASSERT_TRUE(content) << error;
    EXPECT_EQ(content->catalogue.lists.size(), 9u);
    for (const auto& list : content->catalogue.lists) {
        EXPECT_EQ(list.cities.size(), 4u) << list.name;
        for (const auto& city : list.cities) {
            ASSERT_EQ(city.routes.size(), 4u) << city.name;
            for (std::size_t r = 1; r < city.routes.size(); ++r) {
                const auto& a = city.routes[r - 1];
                const auto& b = city.routes[r];
                EXPECT_EQ(a.km < b.km, a.fare < b.fare) << city.name << ": fares grow with distance";
            }
        }
    }
    EXPECT_GE(content->buses.size(), 5u);
    for (std::size_t b = 1; b < content->buses.size(); ++b)
        EXPECT_GT(content->buses[b].price, content->buses[b - 1].price);

    const WorldLayout layout = BuildWorldLayout(content->world);
    ASSERT_EQ(layout.startAreas.size(), 4u);
    EXPECT_GE(layout.tollPlazas.size(), 2u);
    int traffic = 0;
    for (const auto& loop : layout.traffic)
        traffic += loop.vehicles;
    EXPECT_GE(traffic, 12);
    for (const auto& area : layout.startAreas)
        for (const auto& route : area.routes)
            EXPECT_LE(route.waypoints.size(), kMaxRouteWaypoints);
}

struct BrokenCase {
    const char* file;
    std::function<void(Json&)> damage;
    const char* message;
};

TEST(Content, BrokenFilesGiveOneLineNamingFileEntryAndField) {
    const BrokenCase cases[] = {
        {"buses.json", [](Json& j) { j["buses"][1].erase("price"); }, "buses.json: buses[1].price: missing"},
        {"buses.json", [](Json& j) { j["buses"][2]["speed"] = "fast"; },
         "buses.json: buses[2].speed: must be a number"},
        {"catalogue.json", [](Json& j) { j["lists"][3]["cities"][0]["routes"][2].erase("to"); },
         "catalogue.json: lists[3].cities[0].routes[2].to: missing"},
        {"catalogue.json", [](Json& j) { j["lists"][3]["cities"].erase(3); },
         "catalogue.json: continents[2].countries[0].number: country 4 selects city 4 but list USA has 3"},
        {"world.json",
         [](Json& j) {
             Json& nodes = j["startAreas"][0]["routes"][1]["nodes"];
             nodes = Json::array(
                 {{1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 4}, {5, 4}, {5, 5}, {4, 5}});
         },
         "world.json: startAreas[0].routes[1].nodes: more than 8 waypoints"},
        {"world.json", [](Json& j) { j["startAreas"].erase(2); },
         "world.json: startAreas: needs at least 4 entries"},
        {"world.json", [](Json& j) { j["startAreas"][3]["city"] = 2; },
         "world.json: startAreas[3].city: start area given twice"},
        {"world.json",
         [](Json& j) {
             j["traffic"][0]["nodes"][1] = Json::array({4, 3});
         },
         "world.json: traffic[0].nodes[1]: must follow one street from the node before"},
    };
    for (const BrokenCase& c : cases) {
        test::TempDir dir;
        for (const char* name : {"catalogue.json", "buses.json", "world.json"})
            fs::copy(kContent + "/" + name, dir / name);
        Json json = Read(c.file);
        c.damage(json);
        std::ofstream(dir / c.file) << json.dump();
        std::string error;
        EXPECT_FALSE(LoadContent(dir.Path(), error));
        EXPECT_EQ(error, c.message);
    }
}

} // namespace
} // namespace citybus
