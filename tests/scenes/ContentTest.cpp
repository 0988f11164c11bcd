/*
 * Loads the shipped content to check its counts and ordering, then loads damaged copies and
 * compares each refusal with an exact text. Every damaged case gets a fresh directory: CopyShipped
 * fills it, one file is damaged as a JSON tree or as raw text, and LoadContent must fail with the
 * expected message. The other files stay as shipped, so the message has to come from that one
 * damage. The cases index into the shipped data, for example buses[3] or districts[4], so
 * reordering or shortening it can change what a case tests. The last test approaches the waypoint
 * limit from the accepted side.
 */
#include "scenes/Content.h"
#include "scenes/ContentReader.h"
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

// The directory must not hold these files yet: fs::copy without options throws if a target exists.
// It also throws if a shipped file is missing, which ends the test before any load is judged.
void CopyShipped(const test::TempDir& dir) {
    for (const char* name : {"catalogue.json", "buses.json", "world.json", "settings.json"})
        fs::copy(kContent + "/" + name, dir / name);
}

// Reads from the shipped folder and not from a test's directory, so each case starts from an
// undamaged tree.
Json Read(const std::string& name) {
    std::ifstream in(kContent + "/" + name);
    return Json::parse(in);
}

TEST(Content, ShippedContentLoadsAndKeepsItsPromises) {
    std::string error;
    const auto content = LoadContent(kContent, error);
    // Asserts, because everything below dereferences content.
    ASSERT_TRUE(content) << error;
    EXPECT_EQ(content->catalogue.lists.size(), 9u);
    for (const auto& list : content->catalogue.lists) {
        EXPECT_EQ(list.cities.size(), 4u) << list.name;
        for (const auto& city : list.cities) {
            ASSERT_EQ(city.routes.size(), 4u) << city.name;
            for (std::size_t r = 1; r < city.routes.size(); ++r) {
                const auto& a = city.routes[r - 1];
                const auto& b = city.routes[r];
                // Compares neighbours only and does not require routes sorted by distance. If the
                // next route is longer, its fare must be higher; if it is not longer, its fare
                // must not be higher. Going from 10 km to 12 km at the same fare fails.
                EXPECT_EQ(a.km < b.km, a.fare < b.fare) << city.name << ": fares grow with distance";
            }
        }
    }
    EXPECT_GE(content->buses.size(), 5u);
    // Prices must rise strictly in file order, so two buses at the same price fail.
    for (std::size_t b = 1; b < content->buses.size(); ++b)
        EXPECT_GT(content->buses[b].price, content->buses[b - 1].price);

    const WorldLayout layout = BuildWorldLayout(content->world);
    ASSERT_EQ(layout.startAreas.size(), 4u);
    EXPECT_GE(layout.tollPlazas.size(), 2u);
    // The minimum applies to all loops together, not to each one.
    int traffic = 0;
    for (const auto& loop : layout.traffic)
        traffic += loop.vehicles;
    EXPECT_GE(traffic, 12);
    for (const auto& area : layout.startAreas)
        for (const auto& route : area.routes)
            EXPECT_LE(route.waypoints.size(), kMaxRouteWaypoints);
}

// damage edits the parsed tree of file in place, and message is the whole expected error, not a
// part of it.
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
             // Nine nodes that turn at each step come to the 8 waypoints that still load in the
             // last test, so these ten are too many. The list also starts at (1, 1) and not at the
             // area's node (4, 4), so this message depends on the limit being checked before the
             // starting node.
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
        // Adds the expected message to any failure below, which tells which case of the table
        // failed.
        SCOPED_TRACE(c.message);
        test::TempDir dir;
        CopyShipped(dir);
        Json json = Read(c.file);
        c.damage(json);
        // The temporary stream is closed at the end of this statement. A named stream still open
        // here could leave part of the text unwritten when LoadContent reads the file.
        std::ofstream(dir / c.file) << json.dump();
        std::string error;
        EXPECT_FALSE(LoadContent(dir.Path(), error));
        // An exact comparison also fixes the order of the checks: where a damage breaks two rules,
        // the one reported first is part of what is tested.
        EXPECT_EQ(error, c.message);
    }
}

// Covers damage that a JSON tree cannot express: text that does not parse, a wrong root, and files
// that are missing, too large or not files at all.
TEST(Content, BrokenTextAndUnreadableFilesGiveOneLineWithThePlace) {
    // damage gets the path and not a tree, so a case can delete or replace the file itself. In
    // message, {dir} stands for the test's directory.
    struct Case {
        const char* file;
        std::function<void(const std::string& path)> damage;
        const char* message;
    };
    // The returned function keeps only the pointer, so the text must outlive it; the string
    // literals below do.
    const auto write = [](const char* text) {
        return [text](const std::string& path) { std::ofstream(path, std::ios::trunc) << text; };
    };
    const Case cases[] = {
        {"world.json", write("{\n  \"grid\": {\"columns\": 6,\n    \"rows\": 6,}\n}"),
         "world.json: not valid JSON at line 3, column 15: syntax error while parsing object key - "
         "unexpected '}'; "
         "expected string literal"},
        {"buses.json", write("{\"buses\": [{\"price\": 1e400}]}"),
         "buses.json: not valid JSON at line 1, column 22: number overflow parsing '1e400'"},
        {"catalogue.json", write(""),
         "catalogue.json: not valid JSON at line 1, column 1: syntax error while parsing value - unexpected "
         "end of "
         "input; expected '[', '{', or a literal"},
        {"world.json", write("[1, 2]"), "world.json: must hold an object"},
        {"buses.json",
         [](const std::string& path) {
             // A directory under the file's name exists but cannot be read as a file, which must
             // give a different message from a missing one.
             fs::remove(path);
             fs::create_directory(path);
         },
         "buses.json: cannot be read from {dir}: not a file"},
        {"world.json", [](const std::string& path) { fs::remove(path); },
         "world.json: cannot be read from {dir}: missing"},
        {"world.json",
         [](const std::string& path) {
             // The filler alone is as long as the limit, and the 11 bytes around it push the file
             // over. The text is still valid JSON with an object at its root, so neither of those
             // checks can be what refuses it.
             std::ofstream out(path, std::ios::trunc);
             out << "{\"pad\": \"" << std::string(ContentReader::kMaxFileBytes, 'x') << "\"}";
         },
         "world.json: is larger than 1048576 bytes, the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        test::TempDir dir;
        CopyShipped(dir);
        c.damage(dir / c.file);
        std::string error;
        EXPECT_FALSE(LoadContent(dir.Path(), error));
        std::string expected = c.message;
        // The directory's path is known only at run time, so it is filled in here. Cases without
        // the mark are compared as written.
        if (const auto at = expected.find("{dir}"); at != std::string::npos)
            expected.replace(at, 5, dir.Path());
        EXPECT_EQ(error, expected);
    }
}

TEST(Content, BadValuesAreNamedAndNothingWrapsOrGrowsPastItsLimit) {
    // Cut to 32 bits, the large whole numbers would look valid: 18446744073709551615 becomes -1,
    // 4294967297 becomes 1 and 4294967302 becomes 6. The first would then pass as a coordinate,
    // the second as a heading and the third as a column count.
    const BrokenCase cases[] = {
        // Whole numbers are checked at full width: none of these may wrap into range.
        {"world.json", [](Json& j) { j["startAreas"][0]["node"][0] = 18446744073709551615ull; },
         "world.json: startAreas[0].node[0]: must lie between -1000000 and 1000000"},
        {"world.json",
         [](Json& j) {
             j["startAreas"][1]["heading"] = Json::array({0, 4294967297ll});
         },
         "world.json: startAreas[1].heading[1]: must lie between -1 and 1"},
        {"world.json",
         [](Json& j) {
             // Each part lies within -1 to 1, but together they point diagonally, so the pair
             // needs a check of its own.
             j["startAreas"][1]["heading"] = Json::array({1, 1});
         },
         "world.json: startAreas[1].heading: must be one grid step"},
        {"world.json", [](Json& j) { j["grid"]["columns"] = 4294967302ll; },
         "world.json: grid.columns: must lie between 2 and 64"},
        {"world.json", [](Json& j) { j["grid"]["rows"] = 6.5; },
         "world.json: grid.rows: must be a whole number"},
        {"world.json", [](Json& j) { j["grid"]["rows"] = 1e30; },
         "world.json: grid.rows: must lie between 2 and 64"},
        {"world.json", [](Json& j) { j["startAreas"][2]["routes"][0]["tollOnFirstLeg"] = "yes"; },
         "world.json: startAreas[2].routes[0].tollOnFirstLeg: must be true or false"},
        {"world.json", [](Json& j) { j["grid"]["origin"][1] = "south"; },
         "world.json: grid.origin[1]: must be a number"},
        {"world.json",
         [](Json& j) {
             j["grid"]["origin"] = Json::array({1, 2, 3});
         },
         "world.json: grid.origin: holds more than 2 entries, the limit"},
        {"world.json",
         [](Json& j) {
             // The shipped grid has 12 nodes a side, numbered 0 to 11, so 12 is the first value
             // outside it.
             j["startAreas"][0]["routes"][0]["nodes"][1] = Json::array({2, 12});
         },
         "world.json: startAreas[0].routes[0].nodes[1]: lies off the grid"},
        {"world.json",
         [](Json& j) {
             j["startAreas"][0]["routes"][0]["nodes"][0] = Json::array({2, 1});
         },
         "world.json: startAreas[0].routes[0].nodes: must begin at the start area's node"},
        {"world.json", [](Json& j) { j["startAreas"][3]["city"] = 5; },
         "world.json: startAreas[3].city: must lie between 1 and 4"},
        {"world.json",
         [](Json& j) {
             // Removing one area and adding a copy of another keeps the count at four, so the
             // duplicate is found and not a list that is too short.
             j["startAreas"].erase(3);
             j["startAreas"].push_back(j["startAreas"][0]);
             j["startAreas"][3]["city"] = 1;
         },
         "world.json: startAreas[3].city: start area given twice"},
        {"world.json",
         [](Json& j) {
             // The step to the new last node is accepted, but the way from there back to the first
             // node is not along one street. A loop's closing step is reported at nodes[0], where
             // it ends.
             j["traffic"][1]["nodes"].push_back(Json::array({7, 2}));
         },
         "world.json: traffic[1].nodes[0]: must follow one street from the last node, closing the loop"},
        {"world.json",
         [](Json& j) {
             // Forty copies exceed the limit of 32 however many loops the file ships with.
             for (int i = 0; i < 40; ++i)
                 j["traffic"].push_back(j["traffic"][0]);
         },
         "world.json: traffic: holds more than 32 entries, the limit"},
        {"world.json",
         [](Json& j) {
             // With 20 vehicles in each loop, the first ten reach exactly 200, which is allowed.
             // The eleventh, index 10, would make 220 and is the one named.
             for (int i = 0; i < 12; ++i)
                 j["traffic"].push_back(j["traffic"][0]);
             for (auto& loop : j["traffic"])
                 loop["vehicles"] = 20;
         },
         "world.json: traffic[10].vehicles: brings the traffic past 200 vehicles, the limit"},
        {"world.json",
         [](Json& j) {
             // 64 nodes a side leave 63 blocks a side, so 3969 blocks with 40 buildings each make
             // 158760. The districts are removed so that the scenery's own buildingsPerBlock
             // applies to all of them.
             j["grid"]["columns"] = 64;
             j["grid"]["rows"] = 64;
             j["scenery"].erase("districts");
             j["scenery"]["buildingsPerBlock"] = 40;
         },
         "world.json: scenery.buildingsPerBlock: makes 158760 buildings on the grid; the limit is 20000"},
        {"world.json",
         [](Json& j) {
             j["grid"]["columns"] = 64;
             j["grid"]["rows"] = 64;
             Json& districts = j["scenery"]["districts"];
             // One district is kept and stretched over all blocks; both corners are included, so 0
             // to 62 is 63 a side. 3969 blocks with 80 trees each make 317520. Its buildings are
             // set to 0 so that the building limit cannot be met first.
             districts.erase(districts.begin() + 1, districts.end());
             districts[0]["blocks"] = Json::array({{0, 0}, {62, 62}});
             districts[0]["treesPerBlock"] = 80;
             districts[0]["buildingsPerBlock"] = 0;
         },
         "world.json: scenery.districts: makes 317520 trees on the grid; the limit is 40000"},
        {"world.json", [](Json& j) { j["scenery"]["districts"][0]["kind"] = "suburb"; },
         "world.json: scenery.districts[0].kind: must be one of downtown, shops, houses, industry, park"},
        {"world.json",
         [](Json& j) {
             // 11 is a valid node but not a valid block: blocks lie between nodes, so 12 nodes
             // leave blocks 0 to 10.
             j["scenery"]["districts"][1]["blocks"][1] = Json::array({11, 3});
         },
         "world.json: scenery.districts[1].blocks[1]: lies off the grid's blocks, [0, 0] to [10, 10]"},
        {"world.json",
         [](Json& j) {
             // Both corners lie on the grid; only their order is wrong.
             j["scenery"]["districts"][3]["blocks"] = Json::array({{6, 6}, {4, 4}});
         },
         "world.json: scenery.districts[3].blocks[1]: must not lie before the first corner"},
        {"world.json", [](Json& j) { j["scenery"]["districts"][2]["blocks"].erase(1); },
         "world.json: scenery.districts[2].blocks: needs at least 2 entries"},
        {"world.json", [](Json& j) { j["scenery"]["districts"][2].erase("name"); },
         "world.json: scenery.districts[2].name: missing"},
        {"world.json",
         [](Json& j) {
             // The park is looked up by its kind, but the expected message still needs the first
             // one to be at index 4.
             for (Json& district : j["scenery"]["districts"])
                 if (district["kind"] == "park") district["buildingsPerBlock"] = 3;
         },
         "world.json: scenery.districts[4].buildingsPerBlock: must be 0: a park has no buildings"},
        {"world.json", [](Json& j) { j["scenery"]["districts"][0]["treesPerBlock"] = -1; },
         "world.json: scenery.districts[0].treesPerBlock: must lie between 0 and 80"},
        {"buses.json", [](Json& j) { j["buses"][0]["name"] = std::string(201, 'B'); },
         "buses.json: buses[0].name: is longer than 200 bytes, the limit"},
        {"buses.json", [](Json& j) { j["buses"][3]["color"][2] = 1.5; },
         "buses.json: buses[3].color[2]: must lie between 0 and 1"},
        {"buses.json", [](Json& j) { j["buses"][1]["price"] = 2e9; },
         "buses.json: buses[1].price: must lie between 0 and 1000000000"},
        {"buses.json", [](Json& j) { j["buses"][1]["tuning"]["wheelBase"] = 0.5; },
         "buses.json: buses[1].tuning.wheelBase: must lie between 2 and 12"},
        {"buses.json", [](Json& j) { j["buses"][0]["price"] = 10; },
         "buses.json: buses[0].price: the starter bus must cost 0"},
        {"catalogue.json", [](Json& j) { j["defaultList"] = "Atlantis"; },
         "catalogue.json: defaultList: names no list"},
        {"catalogue.json", [](Json& j) { j["lists"][0]["cities"][0]["routes"][0]["km"] = -1; },
         "catalogue.json: lists[0].cities[0].routes[0].km: must lie between 1 and 100000"},
        {"catalogue.json", [](Json& j) { j["continents"][0]["countries"] = Json::object(); },
         "catalogue.json: continents[0].countries: must be a list"},
        {"catalogue.json", [](Json& j) { j["continents"][0] = 7; },
         "catalogue.json: continents[0]: must be an object"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.message);
        test::TempDir dir;
        CopyShipped(dir);
        Json json = Read(c.file);
        c.damage(json);
        // dump writes whole numbers with all their digits, so the oversized values above reach the
        // loader unchanged.
        std::ofstream(dir / c.file) << json.dump();
        std::string error;
        EXPECT_FALSE(LoadContent(dir.Path(), error));
        EXPECT_EQ(error, c.message);
    }
}

// Together with the ten-node case above, this pins the limit from both sides: a check that is off
// by one breaks one of the two tests.
TEST(Content, ARouteOfExactlyEightWaypointsLoads) {
    test::TempDir dir;
    CopyShipped(dir);
    Json world = Read("world.json");
    // The path begins at (4, 4) because a route must begin at its area's node, and it turns at
    // every step. Its nine nodes come out as eight waypoints.
    world["startAreas"][0]["routes"][1]["nodes"] =
        Json::array({{4, 4}, {5, 4}, {5, 5}, {6, 5}, {6, 6}, {7, 6}, {7, 7}, {8, 7}, {8, 8}});
    std::ofstream(dir / "world.json") << world.dump();
    std::string error;
    const auto content = LoadContent(dir.Path(), error);
    ASSERT_TRUE(content) << error;
    const WorldLayout layout = BuildWorldLayout(content->world);
    // Equality matters here: a smaller count would mean the path no longer reaches the limit and
    // the test proves nothing about it.
    EXPECT_EQ(layout.startAreas[0].routes[1].waypoints.size(), kMaxRouteWaypoints);
}

} // namespace
} // namespace citybus
