#include "scenes/Content.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace citybus {

namespace {

using Json = nlohmann::json;

// Thrown only inside this file and turned into the one-line message at its boundary.
struct ContentError {
    std::string message;
};

/// A position inside one content file, for messages: "world.json: startAreas[2].routes[0].nodes".
class Where {
public:
    Where(std::string file, std::string path = {}) : m_file(std::move(file)), m_path(std::move(path)) {}
    Where operator/(const std::string& field) const {
        return {m_file, m_path.empty() ? field : m_path + "." + field};
    }
    Where operator[](std::size_t index) const { return {m_file, m_path + "[" + std::to_string(index) + "]"}; }
    [[noreturn]] void Fail(const std::string& what) const {
        throw ContentError{m_file + ": " + (m_path.empty() ? "" : m_path + ": ") + what};
    }

private:
    std::string m_file;
    std::string m_path;
};

const Json& Field(const Json& object, const char* name, const Where& where) {
    if (!object.is_object()) where.Fail("must be an object");
    auto it = object.find(name);
    if (it == object.end()) (where / name).Fail("missing");
    return *it;
}

std::string Text(const Json& object, const char* name, const Where& where) {
    const Json& value = Field(object, name, where);
    if (!value.is_string() || value.get<std::string>().empty())
        (where / name).Fail("must be a non-empty text");
    return value.get<std::string>();
}

double Number(const Json& object, const char* name, const Where& where, double min, double max) {
    const Json& value = Field(object, name, where);
    if (!value.is_number()) (where / name).Fail("must be a number");
    const double number = value.get<double>();
    if (number < min || number > max)
        (where / name).Fail("must lie between " + std::to_string(min) + " and " + std::to_string(max));
    return number;
}

int Integer(const Json& object, const char* name, const Where& where, int min, int max) {
    const Json& value = Field(object, name, where);
    if (!value.is_number_integer()) (where / name).Fail("must be a whole number");
    const long long number = value.get<long long>();
    if (number < min || number > max)
        (where / name).Fail("must lie between " + std::to_string(min) + " and " + std::to_string(max));
    return static_cast<int>(number);
}

const Json& Array(const Json& object, const char* name, const Where& where, std::size_t minSize) {
    const Json& value = Field(object, name, where);
    if (!value.is_array()) (where / name).Fail("must be a list");
    if (value.size() < minSize) (where / name).Fail("needs at least " + std::to_string(minSize) + " entries");
    return value;
}

glm::ivec2 GridPoint(const Json& value, const Where& where) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
        !value[1].is_number_integer())
        where.Fail("must be a grid node [column, row]");
    return {value[0].get<int>(), value[1].get<int>()};
}

Json ReadFile(const std::string& directory, const std::string& name) {
    std::ifstream in(directory + "/" + name);
    if (!in) throw ContentError{name + ": cannot be read from " + directory};
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded()) throw ContentError{name + ": is not valid JSON"};
    return json;
}

CatalogueContent ReadCatalogue(const Json& json) {
    const Where file("catalogue.json");
    CatalogueContent catalogue;
    catalogue.defaultList = Text(json, "defaultList", file);
    const Json& lists = Array(json, "lists", file, 9);
    for (std::size_t l = 0; l < lists.size(); ++l) {
        const Where at = (file / "lists")[l];
        CityListContent list{Text(lists[l], "name", at), {}};
        const Json& cities = Array(lists[l], "cities", at, 1);
        for (std::size_t c = 0; c < cities.size(); ++c) {
            const Where cityAt = (at / "cities")[c];
            CityContent city{Text(cities[c], "name", cityAt), {}};
            const Json& routes = Array(cities[c], "routes", cityAt, 4);
            for (std::size_t r = 0; r < routes.size(); ++r) {
                const Where routeAt = (cityAt / "routes")[r];
                city.routes.push_back({Text(routes[r], "to", routeAt),
                                       Integer(routes[r], "km", routeAt, 1, 100000),
                                       Integer(routes[r], "fare", routeAt, 0, 1000000),
                                       Integer(routes[r], "shownMinutes", routeAt, 0, 100000)});
            }
            list.cities.push_back(std::move(city));
        }
        catalogue.lists.push_back(std::move(list));
    }
    const Json& continents = Array(json, "continents", file, 1);
    std::set<int> countryNumbers;
    for (std::size_t c = 0; c < continents.size(); ++c) {
        const Where at = (file / "continents")[c];
        // A continent number is stored as the city number until a country is picked: keep it 1 to 4.
        ContinentContent continent{
            Integer(continents[c], "number", at, 1, 4), Text(continents[c], "name", at), {}};
        const Json& countries = Array(continents[c], "countries", at, 1);
        for (std::size_t k = 0; k < countries.size(); ++k) {
            const Where countryAt = (at / "countries")[k];
            CountryContent country{Integer(countries[k], "number", countryAt, 0, 99),
                                   Text(countries[k], "name", countryAt)};
            // Country n of 1 to 4 drives city n; 5 and more a random city 1 to 3; 0 city 1.
            const int listIndex = country.number - 1;
            const std::size_t needed = country.number == 0  ? 1u
                                       : country.number < 5 ? static_cast<std::size_t>(country.number)
                                                            : 3u;
            const CityListContent* list = country.number >= 1 && country.number <= 8
                                              ? &catalogue.lists[static_cast<std::size_t>(listIndex)]
                                              : nullptr;
            const std::size_t have = list ? list->cities.size() : 0;
            if (list && have < needed)
                (countryAt / "number")
                    .Fail("country " + std::to_string(country.number) + " selects city " +
                          std::to_string(needed) + " but list " + list->name + " has " +
                          std::to_string(have));
            countryNumbers.insert(country.number);
            continent.countries.push_back(std::move(country));
        }
        catalogue.continents.push_back(std::move(continent));
    }
    bool defaultFound = false;
    for (const auto& list : catalogue.lists)
        defaultFound = defaultFound || list.name == catalogue.defaultList;
    if (!defaultFound) (file / "defaultList").Fail("names no list");
    return catalogue;
}

std::vector<BusContent> ReadBuses(const Json& json) {
    const Where file("buses.json");
    std::vector<BusContent> buses;
    const Json& list = Array(json, "buses", file, 1);
    for (std::size_t b = 0; b < list.size(); ++b) {
        const Where at = (file / "buses")[b];
        const Json& entry = list[b];
        BusContent bus;
        bus.name = Text(entry, "name", at);
        bus.price = static_cast<float>(Number(entry, "price", at, 0, 1e9));
        bus.speed = static_cast<float>(Number(entry, "speed", at, 0, 1));
        bus.braking = static_cast<float>(Number(entry, "braking", at, 0, 1));
        bus.handling = static_cast<float>(Number(entry, "handling", at, 0, 1));
        const Json& color = Array(entry, "color", at, 3);
        for (int i = 0; i < 3; ++i) {
            if (!color[static_cast<std::size_t>(i)].is_number()) (at / "color").Fail("must be three numbers");
            bus.color[i] = color[static_cast<std::size_t>(i)].get<float>();
        }
        const Where t = at / "tuning";
        const Json& tuning = Field(entry, "tuning", at);
        bus.tuning.mass = static_cast<float>(Number(tuning, "mass", t, 1000, 40000));
        bus.tuning.engineForce = static_cast<float>(Number(tuning, "engineForce", t, 1000, 200000));
        bus.tuning.topSpeedKmh = static_cast<float>(Number(tuning, "topSpeedKmh", t, 20, 200));
        bus.tuning.brakeForce = static_cast<float>(Number(tuning, "brakeForce", t, 1000, 200000));
        bus.tuning.steeringLockDeg = static_cast<float>(Number(tuning, "steeringLockDeg", t, 10, 60));
        bus.tuning.wheelBase = static_cast<float>(Number(tuning, "wheelBase", t, 2, 12));
        buses.push_back(bus);
    }
    if (buses.front().price != 0.0f) (file / "buses[0]" / "price").Fail("the starter bus must cost 0");
    return buses;
}

void CheckLegs(const std::vector<glm::ivec2>& nodes, const WorldContent& world, const Where& where) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const glm::ivec2 n = nodes[i];
        if (n.x < 0 || n.y < 0 || n.x >= world.columns || n.y >= world.rows)
            where[i].Fail("lies off the grid");
        if (i == 0) continue;
        const glm::ivec2 d = n - nodes[i - 1];
        if ((d.x != 0) == (d.y != 0)) where[i].Fail("must follow one street from the node before");
    }
}

WorldContent ReadWorld(const Json& json) {
    const Where file("world.json");
    WorldContent world;
    const Where g = file / "grid";
    const Json& grid = Field(json, "grid", file);
    world.columns = Integer(grid, "columns", g, 2, 64);
    world.rows = Integer(grid, "rows", g, 2, 64);
    world.spacing = static_cast<float>(Number(grid, "spacing", g, 50, 2000));
    world.roadWidth = static_cast<float>(Number(grid, "roadWidth", g, 6, 40));
    const Json& origin = Array(grid, "origin", g, 2);
    world.origin = {origin[0].get<float>(), origin[1].get<float>()};

    const Json& areas = Array(json, "startAreas", file, 4);
    std::set<int> cities;
    for (std::size_t a = 0; a < areas.size(); ++a) {
        const Where at = (file / "startAreas")[a];
        StartAreaContent area;
        area.city = Integer(areas[a], "city", at, 1, 4);
        if (!cities.insert(area.city).second) (at / "city").Fail("start area given twice");
        area.node = GridPoint(Field(areas[a], "node", at), at / "node");
        area.heading = GridPoint(Field(areas[a], "heading", at), at / "heading");
        if (std::abs(area.heading.x) + std::abs(area.heading.y) != 1)
            (at / "heading").Fail("must be one grid step");
        const Json& routes = Array(areas[a], "routes", at, 4);
        for (std::size_t r = 0; r < routes.size(); ++r) {
            const Where routeAt = (at / "routes")[r];
            PhysicalRouteContent route;
            const Json& nodes = Array(routes[r], "nodes", routeAt, 2);
            for (std::size_t n = 0; n < nodes.size(); ++n)
                route.nodes.push_back(GridPoint(nodes[n], (routeAt / "nodes")[n]));
            if (route.nodes.front() != area.node)
                (routeAt / "nodes").Fail("must begin at the start area's node");
            if (route.nodes.size() - 1 > kMaxRouteWaypoints)
                (routeAt / "nodes").Fail("more than " + std::to_string(kMaxRouteWaypoints) + " waypoints");
            CheckLegs(route.nodes, world, routeAt / "nodes");
            route.timeLimit = static_cast<float>(Number(routes[r], "timeLimit", routeAt, 30, 3600));
            route.tollOnFirstLeg = routes[r].value("tollOnFirstLeg", false);
            area.routes.push_back(std::move(route));
        }
        world.startAreas.push_back(std::move(area));
    }
    for (int city = 1; city <= 4; ++city)
        if (!cities.count(city)) (file / "startAreas").Fail("no start area for city " + std::to_string(city));

    const Json& traffic = Array(json, "traffic", file, 1);
    for (std::size_t t = 0; t < traffic.size(); ++t) {
        const Where at = (file / "traffic")[t];
        TrafficLoopContent loop;
        loop.name = Text(traffic[t], "name", at);
        const Json& nodes = Array(traffic[t], "nodes", at, 3);
        for (std::size_t n = 0; n < nodes.size(); ++n)
            loop.nodes.push_back(GridPoint(nodes[n], (at / "nodes")[n]));
        std::vector<glm::ivec2> closed = loop.nodes;
        closed.push_back(loop.nodes.front());
        CheckLegs(closed, world, at / "nodes");
        loop.vehicles = Integer(traffic[t], "vehicles", at, 0, 20);
        loop.speed = static_cast<float>(Number(traffic[t], "speed", at, 1, 30));
        world.traffic.push_back(std::move(loop));
    }
    const Where s = file / "scenery";
    const Json& scenery = Field(json, "scenery", file);
    world.scenerySeed = Integer(scenery, "seed", s, 0, 1 << 30);
    world.buildingsPerBlock = Integer(scenery, "buildingsPerBlock", s, 0, 40);
    world.treesPerBlock = Integer(scenery, "treesPerBlock", s, 0, 80);
    return world;
}

} // namespace

std::optional<Content> LoadContent(const std::string& directory, std::string& error) {
    try {
        Content content;
        content.catalogue = ReadCatalogue(ReadFile(directory, "catalogue.json"));
        content.buses = ReadBuses(ReadFile(directory, "buses.json"));
        content.world = ReadWorld(ReadFile(directory, "world.json"));
        return content;
    } catch (const ContentError& failure) {
        error = failure.message;
    } catch (const Json::exception& failure) {
        error = std::string("content: ") + failure.what();
    }
    return std::nullopt;
}

} // namespace citybus
