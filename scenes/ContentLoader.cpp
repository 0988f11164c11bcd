/*
 * Turns the three JSON files into one Content value and refuses the load at the first entry that
 * breaks a rule. LoadContent reads the catalogue, the buses and the world in turn; each reader
 * walks its file through ContentReader, which carries the position a failure is reported at.
 * Single values are checked as they are read, and rules that span entries, such as route legs,
 * city counts and grid totals, once their parts are known. Order matters inside a file: countries
 * are checked against the lists, and routes and districts against the grid.
 */
#include "scenes/Content.h"
#include "scenes/ContentReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <set>
#include <utility>
#include <vector>

namespace citybus {

namespace {

using Limits = ContentLimits;

// Reads the lists before the continents, because each country is checked against the list it
// selects.
CatalogueContent ReadCatalogue(const ContentReader& file) {
    CatalogueContent catalogue;
    catalogue.defaultList = file.Field("defaultList").Text();
    const ContentReader lists = file.Field("lists");
    // The minimum of nine guarantees that countries 1 to 8 can index the lists directly further
    // down.
    for (std::size_t l = 0, n = lists.List(9, Limits::kLists); l < n; ++l) {
        const ContentReader at = lists[l];
        CityListContent list{at.Field("name").Text(), {}};
        const ContentReader cities = at.Field("cities");
        for (std::size_t c = 0, nc = cities.List(1, Limits::kCitiesPerList); c < nc; ++c) {
            const ContentReader cityAt = cities[c];
            CityContent city{cityAt.Field("name").Text(), {}};
            const ContentReader routes = cityAt.Field("routes");
            // Uses the same bounds, 4 to 8 routes, as a start area has in ReadWorld.
            for (std::size_t r = 0, nr = routes.List(4, Limits::kRoutesPerCity); r < nr; ++r) {
                const ContentReader routeAt = routes[r];
                city.routes.push_back({routeAt.Field("to").Text(), routeAt.Field("km").Integer(1, 100000),
                                       routeAt.Field("fare").Integer(0, 1000000),
                                       routeAt.Field("shownMinutes").Integer(0, 100000)});
            }
            list.cities.push_back(std::move(city));
        }
        catalogue.lists.push_back(std::move(list));
    }
    const ContentReader continents = file.Field("continents");
    for (std::size_t c = 0, n = continents.List(1, Limits::kContinents); c < n; ++c) {
        const ContentReader at = continents[c];
        // A continent number is stored as the city number until a country is picked: keep it 1 to 4.
        ContinentContent continent{at.Field("number").Integer(1, 4), at.Field("name").Text(), {}};
        const ContentReader countries = at.Field("countries");
        for (std::size_t k = 0, nk = countries.List(1, Limits::kCountriesPerContinent); k < nk; ++k) {
            const ContentReader countryAt = countries[k];
            CountryContent country{countryAt.Field("number").Integer(0, 99), countryAt.Field("name").Text()};
            // Country n of 1 to 4 drives city n; 5 and more a random city 1 to 3; 0 city 1.
            const int listIndex = country.number - 1;
            const std::size_t needed = country.number == 0  ? 1u
                                       : country.number < 5 ? static_cast<std::size_t>(country.number)
                                                            : 3u;
            // Country 8 takes the entry at index 7. Numbers 0 and 9 upwards select no list, so the
            // city count check is skipped for them.
            const CityListContent* list = country.number >= 1 && country.number <= 8
                                              ? &catalogue.lists[static_cast<std::size_t>(listIndex)]
                                              : nullptr;
            const std::size_t have = list ? list->cities.size() : 0;
            // Refused here so that a pick in the game cannot lead to a city its list lacks:
            // country 4 needs four cities and fails on a list of three, while country 7 is content
            // with three.
            if (list && have < needed)
                countryAt.Field("number").Fail("country " + std::to_string(country.number) +
                                               " selects city " + std::to_string(needed) + " but list " +
                                               list->name + " has " + std::to_string(have));
            continent.countries.push_back(std::move(country));
        }
        catalogue.continents.push_back(std::move(continent));
    }
    // The name was read first but can only be looked up once the lists are in. The match is exact,
    // including case.
    bool defaultFound = false;
    for (const auto& list : catalogue.lists)
        defaultFound = defaultFound || list.name == catalogue.defaultList;
    if (!defaultFound) file.Field("defaultList").Fail("names no list");
    return catalogue;
}

// Reads the store's buses in file order, which matters because the first entry is treated as the
// starter.
std::vector<BusContent> ReadBuses(const ContentReader& file) {
    std::vector<BusContent> buses;
    const ContentReader list = file.Field("buses");
    for (std::size_t b = 0, n = list.List(1, Limits::kBuses); b < n; ++b) {
        const ContentReader at = list[b];
        BusContent bus;
        bus.name = at.Field("name").Text();
        bus.price = static_cast<float>(at.Field("price").Number(0, 1e9));
        bus.speed = static_cast<float>(at.Field("speed").Number(0, 1));
        bus.braking = static_cast<float>(at.Field("braking").Number(0, 1));
        bus.handling = static_cast<float>(at.Field("handling").Number(0, 1));
        const ContentReader color = at.Field("color");
        if (color.List(3, 3) != 3) color.Fail("must be three numbers");
        // Each channel runs from 0 to 1, not 0 to 255.
        for (std::size_t i = 0; i < 3; ++i)
            bus.color[static_cast<int>(i)] = static_cast<float>(color[i].Number(0, 1));
        const ContentReader t = at.Field("tuning");
        // The lower bounds of the tuning are all above 0, so no bus gets a zero or negative mass,
        // force, top speed or wheelbase.
        bus.tuning.mass = static_cast<float>(t.Field("mass").Number(1000, 40000));
        bus.tuning.engineForce = static_cast<float>(t.Field("engineForce").Number(1000, 200000));
        bus.tuning.topSpeedKmh = static_cast<float>(t.Field("topSpeedKmh").Number(20, 200));
        bus.tuning.brakeForce = static_cast<float>(t.Field("brakeForce").Number(1000, 200000));
        bus.tuning.steeringLockDeg = static_cast<float>(t.Field("steeringLockDeg").Number(10, 60));
        bus.tuning.wheelBase = static_cast<float>(t.Field("wheelBase").Number(2, 12));
        buses.push_back(bus);
    }
    // The list holds at least one bus, so front() exists. Comparing with exactly 0 works because a
    // 0 in the file survives the conversion to float.
    if (buses.front().price != 0.0f) list[0].Field("price").Fail("the starter bus must cost 0");
    return buses;
}

/// `nodes` as read from `where`, plus for a loop its first node again to close it.
void CheckLegs(const std::vector<glm::ivec2>& nodes, const WorldContent& world, const ContentReader& where,
               bool closed) {
    // The number of nodes the file itself holds. A loop of four nodes arrives here as five, so
    // listed is 4 and index 4 is the closing one.
    const std::size_t listed = closed ? nodes.size() - 1 : nodes.size();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const glm::ivec2 n = nodes[i];
        const bool closing = i == listed;
        // The repeated node has no entry of its own in the file, so its failures are reported at
        // entry 0.
        const ContentReader at = where[closing ? 0 : i];
        if (n.x < 0 || n.y < 0 || n.x >= world.columns || n.y >= world.rows) at.Fail("lies off the grid");
        // The first node has no leg leading to it, so only its place on the grid is checked.
        if (i == 0) continue;
        const glm::ivec2 d = n - nodes[i - 1];
        // Exactly one coordinate must change. A step of (3, 0) passes; (2, 1) changes both and (0,
        // 0) neither, so diagonal legs and repeated nodes fail.
        if ((d.x != 0) == (d.y != 0))
            at.Fail(closing ? "must follow one street from the last node, closing the loop"
                            : "must follow one street from the node before");
    }
}

// The caller counts the list first, so an overlong one is refused before any node is stored.
// Whether a node lies on this map is left to CheckLegs.
std::vector<glm::ivec2> ReadNodes(const ContentReader& list, std::size_t count) {
    std::vector<glm::ivec2> nodes;
    for (std::size_t n = 0; n < count; ++n)
        nodes.push_back(list[n].GridNode(Limits::kGridNode));
    return nodes;
}

DistrictKind ReadKind(const ContentReader& at) {
    static constexpr std::pair<const char*, DistrictKind> kKinds[] = {{"downtown", DistrictKind::Downtown},
                                                                      {"shops", DistrictKind::Shops},
                                                                      {"houses", DistrictKind::Houses},
                                                                      {"industry", DistrictKind::Industry},
                                                                      {"park", DistrictKind::Park}};
    // Compared exactly, so "Park" with a capital is refused.
    const std::string kind = at.Text();
    for (const auto& [name, value] : kKinds)
        if (kind == name) return value;
    // Fail does not return, which is why no value follows it.
    at.Fail("must be one of downtown, shops, houses, industry, park");
}

/// A block [column, row] of the grid's blocks, which run from [0, 0] to one short of the last node.
glm::ivec2 ReadBlock(const ContentReader& at, const WorldContent& world) {
    const glm::ivec2 block = at.GridNode(Limits::kGridNode);
    // A block reaches to the next node, so there is one fewer per direction than nodes: 5 columns
    // give blocks 0 to 3, and the message names columns - 2 as the last.
    if (block.x < 0 || block.y < 0 || block.x >= world.columns - 1 || block.y >= world.rows - 1)
        at.Fail("lies off the grid's blocks, [0, 0] to [" + std::to_string(world.columns - 2) + ", " +
                std::to_string(world.rows - 2) + "]");
    return block;
}

// Needs the grid size and the scenery-wide counts already in world, for the corner checks and the
// defaults.
DistrictContent ReadDistrict(const ContentReader& at, const WorldContent& world) {
    DistrictContent district;
    district.name = at.Field("name").Text();
    district.kind = ReadKind(at.Field("kind"));
    const ContentReader blocks = at.Field("blocks");
    if (blocks.List(2, 2) != 2) blocks.Fail("must be two blocks, the first and the last corner");
    district.first = ReadBlock(blocks[0], world);
    district.last = ReadBlock(blocks[1], world);
    // Equal corners are allowed and make a district of a single block.
    if (district.last.x < district.first.x || district.last.y < district.first.y)
        blocks[1].Fail("must not lie before the first corner");
    const bool park = district.kind == DistrictKind::Park;
    // The defaults come first and the optional fields below replace them. A park starts without
    // buildings whatever the scenery-wide count, but takes the usual trees.
    district.buildingsPerBlock = park ? 0 : world.buildingsPerBlock;
    district.treesPerBlock = world.treesPerBlock;
    if (at.Has("buildingsPerBlock")) {
        district.buildingsPerBlock = at.Field("buildingsPerBlock").Integer(0, 40);
        // A park may state the field as long as it says 0.
        if (park && district.buildingsPerBlock != 0)
            at.Field("buildingsPerBlock").Fail("must be 0: a park has no buildings");
    }
    if (at.Has("treesPerBlock")) district.treesPerBlock = at.Field("treesPerBlock").Integer(0, 80);
    return district;
}

// Reads the scenery-wide counts before the districts, since ReadDistrict copies them as defaults,
// and then adds up what the whole grid would hold.
void ReadScenery(const ContentReader& s, WorldContent& world) {
    world.scenerySeed = s.Field("seed").Integer(0, 1 << 30);
    world.buildingsPerBlock = s.Field("buildingsPerBlock").Integer(0, 40);
    world.treesPerBlock = s.Field("treesPerBlock").Integer(0, 80);
    if (s.Has("districts")) {
        const ContentReader list = s.Field("districts");
        for (std::size_t d = 0, n = list.List(0, Limits::kDistricts); d < n; ++d)
            world.districts.push_back(ReadDistrict(list[d], world));
    }
    // Totals are needed because counts that are legal per block can still add up to too much: a 64
    // by 64 grid has 63 * 63 = 3969 blocks, and 40 buildings on each make 158760.
    long long buildings = 0, trees = 0;
    for (int c = 0; c < world.columns - 1; ++c)
        for (int r = 0; r < world.rows - 1; ++r) {
            // Asks for the winning district of each block, so overlapping districts are not
            // counted twice.
            const DistrictContent* district = world.DistrictAt(c, r);
            buildings += district ? district->buildingsPerBlock : world.buildingsPerBlock;
            trees += district ? district->treesPerBlock : world.treesPerBlock;
        }
    // Blamed on the districts when they set the counts, else on the scenery-wide field.
    const bool districts = !world.districts.empty();
    if (buildings > Limits::kBuildings)
        s.Field(districts ? "districts" : "buildingsPerBlock")
            .Fail("makes " + std::to_string(buildings) + " buildings on the grid; the limit is " +
                  std::to_string(Limits::kBuildings));
    if (trees > Limits::kTrees)
        s.Field(districts ? "districts" : "treesPerBlock")
            .Fail("makes " + std::to_string(trees) + " trees on the grid; the limit is " +
                  std::to_string(Limits::kTrees));
}

// Reads the grid first, because the nodes of routes and loops and the blocks of districts are
// checked against its size.
WorldContent ReadWorld(const ContentReader& file) {
    WorldContent world;
    const ContentReader g = file.Field("grid");
    // Two columns and two rows are the least that leave one block to build on.
    world.columns = g.Field("columns").Integer(2, 64);
    world.rows = g.Field("rows").Integer(2, 64);
    world.spacing = static_cast<float>(g.Field("spacing").Number(50, 2000));
    world.roadWidth = static_cast<float>(g.Field("roadWidth").Number(6, 40));
    const ContentReader origin = g.Field("origin");
    if (origin.List(2, 2) != 2) origin.Fail("must be two numbers");
    world.origin = {static_cast<float>(origin[0].Number(-1e6, 1e6)),
                    static_cast<float>(origin[1].Number(-1e6, 1e6))};

    const ContentReader areas = file.Field("startAreas");
    std::set<int> cities;
    for (std::size_t a = 0, n = areas.List(4, Limits::kStartAreas); a < n; ++a) {
        const ContentReader at = areas[a];
        StartAreaContent area;
        area.city = at.Field("city").Integer(1, 4);
        // insert reports whether the number was new, so a second area for the same city fails at
        // its own field.
        if (!cities.insert(area.city).second) at.Field("city").Fail("start area given twice");
        area.node = at.Field("node").GridNode(Limits::kGridNode);
        const ContentReader heading = at.Field("heading");
        area.heading = heading.GridNode(1);
        // The absolute values must add up to 1: (0, -1) passes, while (0, 0) gives 0 and (1, 1)
        // gives 2.
        if (std::abs(area.heading.x) + std::abs(area.heading.y) != 1) heading.Fail("must be one grid step");
        const ContentReader routes = at.Field("routes");
        for (std::size_t r = 0, nr = routes.List(4, Limits::kRoutesPerArea); r < nr; ++r) {
            const ContentReader routeAt = routes[r];
            PhysicalRouteContent route;
            const ContentReader nodes = routeAt.Field("nodes");
            // Counted before anything is read: the first node is the start, every later one a waypoint.
            const std::size_t count = nodes.List(2, SIZE_MAX);
            // Nine nodes make eight waypoints and pass; ten fail. The minimum of two keeps the
            // unsigned subtraction from wrapping.
            if (count - 1 > kMaxRouteWaypoints)
                nodes.Fail("more than " + std::to_string(kMaxRouteWaypoints) + " waypoints");
            route.nodes = ReadNodes(nodes, count);
            // Together with CheckLegs below this also proves that the area's own node lies on the
            // grid, which is not tested separately.
            if (route.nodes.front() != area.node) nodes.Fail("must begin at the start area's node");
            CheckLegs(route.nodes, world, nodes, false);
            route.timeLimit = static_cast<float>(routeAt.Field("timeLimit").Number(30, 3600));
            // An absent field leaves the flag false.
            if (routeAt.Has("tollOnFirstLeg")) route.tollOnFirstLeg = routeAt.Field("tollOnFirstLeg").Flag();
            area.routes.push_back(std::move(route));
        }
        world.startAreas.push_back(std::move(area));
    }
    // Duplicates were refused above, so a city without an area is a gap in the list as a whole and
    // is reported there.
    for (int city = 1; city <= 4; ++city)
        if (!cities.count(city)) areas.Fail("no start area for city " + std::to_string(city));

    const ContentReader traffic = file.Field("traffic");
    // Runs across the loops, because the limit is for the whole map: ten loops of 20 vehicles
    // reach 200, and one more vehicle in a later loop fails.
    int vehicles = 0;
    for (std::size_t t = 0, n = traffic.List(1, Limits::kTrafficLoops); t < n; ++t) {
        const ContentReader at = traffic[t];
        TrafficLoopContent loop;
        loop.name = at.Field("name").Text();
        const ContentReader nodes = at.Field("nodes");
        loop.nodes = ReadNodes(nodes, nodes.List(3, Limits::kLoopNodes));
        // The closed copy exists only for the check; the stored loop keeps its first node once.
        std::vector<glm::ivec2> closed = loop.nodes;
        closed.push_back(loop.nodes.front());
        CheckLegs(closed, world, nodes, true);
        loop.vehicles = at.Field("vehicles").Integer(0, 20);
        vehicles += loop.vehicles;
        if (vehicles > Limits::kVehicles)
            at.Field("vehicles")
                .Fail("brings the traffic past " + std::to_string(Limits::kVehicles) +
                      " vehicles, the limit");
        loop.speed = static_cast<float>(at.Field("speed").Number(1, 30));
        world.traffic.push_back(std::move(loop));
    }
    // Comes after the grid, whose size decides which blocks districts may name and how many are
    // counted.
    ReadScenery(file.Field("scenery"), world);
    return world;
}

} // namespace

std::optional<Content> LoadContent(const std::string& directory, std::string& error) {
    // The file being read, so even a failure nobody foresaw names it.
    std::string reading;
    try {
        Content content;
        reading = "catalogue.json";
        // Each reader runs to its end before the next file is opened, so only the first problem is
        // reported.
        content.catalogue =
            ReadCatalogue(ContentReader(ContentReader::ReadFile(directory, reading), reading));
        reading = "buses.json";
        content.buses = ReadBuses(ContentReader(ContentReader::ReadFile(directory, reading), reading));
        reading = "world.json";
        content.world = ReadWorld(ContentReader(ContentReader::ReadFile(directory, reading), reading));
        // Reached only when all three files have passed, and error is left untouched then. A
        // failure drops the partly filled content with this scope.
        return content;
    } catch (const ContentError& failure) {
        // A failed check already carries the full line, so it is passed on unchanged.
        error = failure.message;
    } catch (const std::exception& failure) {
        // Other exceptions do not know the file, so its name goes in front, as in "buses.json:
        // cannot be loaded: " and the reason.
        error = reading + ": cannot be loaded: " + failure.what();
    }
    return std::nullopt;
}

} // namespace citybus
