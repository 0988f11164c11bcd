// Arrows point down: every `#include "…"` of our code, and every library header, is checked
// against the folders below it. A new arrow means editing the table here, on purpose.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace citybus::test {
namespace {

namespace fs = std::filesystem;

// Folders under platform/ that count as layers of their own. A folder not listed here, such as
// widgets, falls into the core layer "platform", whose row in the table allows no other layer, so
// a new engine folder has to be added here before its own row can take effect.
const std::set<std::string> kEngineFolders = {"ads",    "animation", "audio",   "bullet", "gl",
                                              "mesh",   "null",      "physics", "render", "sdl",
                                              "spline", "sqlite",    "vehicle"};

/// The layer a file belongs to: "platform/<folder>" for an engine folder, "platform" for the core
/// (widgets included), else its top folder.
std::string LayerOf(const std::string& path) {
    const auto slash = path.find('/');
    // A bare file name has no folder and so no layer; Violations skips quoted targets like that.
    if (slash == std::string::npos) return "";
    const std::string top = path.substr(0, slash);
    if (top != "platform") return top;
    const auto next = path.find('/', slash + 1);
    // A file directly in platform/, such as platform/Application.h, has no second slash and is
    // core.
    if (next == std::string::npos) return "platform";
    const std::string folder = path.substr(slash + 1, next - slash - 1);
    // "platform/gl/GlMesh.h" gives "platform/gl", while "platform/widgets/Button.cpp" gives plain
    // "platform".
    return kEngineFolders.count(folder) ? "platform/" + folder : "platform";
}

/// Who may include whom, besides itself. tests/ and bench/ may include anything.
const std::map<std::string, std::set<std::string>>& Allowed() {
    // The engine folders that game code may see. The backends bullet, gl, null, sdl and sqlite are
    // left out, so the scenes row does not gain them by copying this set.
    static const std::set<std::string> kEngineApis = {
        "platform",         "platform/ads",    "platform/animation", "platform/audio",  "platform/mesh",
        "platform/physics", "platform/render", "platform/spline",    "platform/vehicle"};
    // Built once, on the first call. Rows are not transitive: platform/vehicle may include
    // platform/physics, and that may include platform/bullet, yet vehicle may not include bullet.
    // Each arrow has to be written out in its own row.
    static const std::map<std::string, std::set<std::string>> table = [] {
        std::map<std::string, std::set<std::string>> t = {
            {"platform", {}},
            {"platform/bullet", {"platform"}},
            {"platform/physics", {"platform", "platform/bullet"}},
            {"platform/vehicle", {"platform", "platform/physics"}},
            {"platform/spline", {"platform"}},
            {"platform/animation", {"platform"}},
            {"platform/audio", {"platform"}},
            {"platform/render", {"platform"}},
            {"platform/mesh", {"platform", "platform/render"}},
            {"platform/ads", {"platform"}},
            {"platform/null", {"platform", "platform/audio"}},
            {"platform/sqlite", {"platform"}},
            {"platform/sdl", {"platform", "platform/audio", "platform/null"}},
            {"platform/gl", {"platform", "platform/render", "platform/ads", "platform/mesh"}},
            {"state", {"platform"}},
            {"ads", {"platform", "platform/ads", "state"}},
            {"bus",
             {"platform", "platform/animation", "platform/audio", "platform/physics", "platform/render",
              "platform/spline", "platform/vehicle", "state"}},
            {"play", {"platform", "platform/audio", "ads", "bus", "state"}},
            // The driving guidance reads the bus and the route it runs.
            {"hud",
             {"platform", "platform/audio", "platform/physics", "platform/render", "platform/vehicle", "bus",
              "play", "state"}},
            {"menu", {"platform", "platform/audio", "platform/render", "ads", "play", "state"}},
        };
        // The scene builders wire every game folder onto the engine's public side, never a backend.
        t["scenes"] = kEngineApis;
        // Has to come before the app row is copied from this one, or app would lose the game
        // folders.
        t["scenes"].insert({"state", "ads", "bus", "play", "hud", "menu"});
        // The executable picks the backends.
        t["app"] = t["scenes"];
        t["app"].insert(
            {"scenes", "platform/bullet", "platform/gl", "platform/null", "platform/sdl", "platform/sqlite"});
        return t;
    }();
    // The same map is returned on each call, which lets Violations compare an iterator from one
    // call with the end() of another.
    return table;
}

/// Library headers by prefix, and the only layers that may include them (glm and the standard
/// library are everyone's).
struct LibraryRule {
    // Compared with the start of the target, case included. "EGL/egl.h" therefore falls under
    // "EGL" and not under "GL/".
    const char* prefix;
    // Full layer names as LayerOf returns them; a layer missing from the set is refused.
    std::set<std::string> layers;
};
// Only headers that match a prefix are restricted. One that matches none, such as glm/vec3.hpp,
// passes from every layer.
const std::vector<LibraryRule>& LibraryRules() {
    static const std::vector<LibraryRule> rules = {
        {"SDL", {"platform/sdl"}},        {"bt", {"platform/bullet"}},
        {"Bullet", {"platform/bullet"}},  {"LinearMath", {"platform/bullet"}},
        {"GL/", {"platform/gl"}},         {"EGL", {"platform/gl", "platform/sdl"}},
        {"imgui", {"platform/gl"}},       {"stb", {"platform/gl"}},
        {"sqlite3", {"platform/sqlite"}}, {"nlohmann/", {"scenes"}}, // the content loaders
    };
    return rules;
}

// One include directive as found in the tree. The file is relative to the source root with forward
// slashes, because LayerOf splits at '/'; the line counts from 1.
struct Include {
    std::string file;
    int line = 0;
    std::string target;
    // Decides which rules apply: quoted targets go to the layer table, angle-bracket targets to
    // the library rules.
    bool quoted = false;
};

/// The target of an include directive on `line` and whether it is quoted; empty when there is none.
std::pair<std::string, bool> IncludeOn(const std::string& line) {
    // Works on the text of a single line without running the preprocessor, so a directive in an
    // inactive #if branch counts too. Blanks are accepted before the '#', after it and before the
    // target.
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    // Also turns away an include through a macro and words that merely begin with "include", such
    // as include_next, since neither has a quote or bracket here.
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return {};
    const char close = line[i] == '"' ? '"' : '>';
    const std::size_t end = line.find(close, i + 1);
    if (end == std::string::npos) return {};
    // Cuts out what lies between the delimiters: for "a/b.h" in quotes the end is six places after
    // the opening quote, which leaves five characters.
    return {line.substr(i + 1, end - i - 1), close == '"'};
}

std::vector<Include> ReadIncludes(const fs::path& root) {
    std::vector<Include> found;
    // The layered folders only; tests and bench may include anything and are not read.
    for (const char* top : {"app", "ads", "bus", "hud", "menu", "platform", "play", "scenes", "state"}) {
        // A missing folder is passed over without an error, so a wrong root yields an empty list.
        // The tree test guards against that with its minimum count.
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string text;
            int number = 0;
            while (std::getline(in, text)) {
                // Counted before the line is examined, so the first line is 1, as editors show it.
                ++number;
                auto [target, quoted] = IncludeOn(text);
                if (!target.empty())
                    found.push_back(
                        {fs::relative(entry.path(), root).generic_string(), number, target, quoted});
            }
        }
    }
    return found;
}

/// The offending includes of `includes`, one line each.
std::vector<std::string> Violations(const std::vector<Include>& includes) {
    std::vector<std::string> bad;
    for (const Include& inc : includes) {
        const std::string from = LayerOf(inc.file);
        const std::string where = inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target;
        if (inc.quoted) {
            const std::string to = LayerOf(inc.target);
            // A target without a folder, or in the includer's own layer, needs no arrow.
            if (to.empty() || to == from) continue;
            // A layer without a row is reported rather than let through, so a new top folder
            // cannot include other layers until it has been given one.
            const auto row = Allowed().find(from);
            if (row == Allowed().end())
                bad.push_back(where + ": " + from + " is in no row of the layer table");
            else if (!row->second.count(to))
                bad.push_back(where + ": " + from + " may not include " + to);
        } else {
            // Each matching prefix is checked against the including layer: SDL.h from
            // hud/MiniMap.cpp matches "SDL", and hud is not in that rule's set, so it is reported.
            for (const LibraryRule& rule : LibraryRules())
                if (inc.target.rfind(rule.prefix, 0) == 0 && !rule.layers.count(from))
                    bad.push_back(where + ": a library header outside its backend");
        }
    }
    return bad;
}

// Proves the checker on made-up includes, without reading the tree. Refused cases matter as much
// as allowed ones, since a checker that found nothing would let the tree test pass.
TEST(IncludeDirection, TheTableCatchesWhatItMust) {
    struct Case {
        const char* file;
        const char* target;
        bool quoted;
        bool allowed;
    };
    const Case cases[] = {
        {"bus/PlayerController.cpp", "platform/vehicle/VehicleController.h", true, true},
        {"bus/PlayerController.cpp", "play/GameManager.h", true, false},                // up a layer
        {"platform/vehicle/VehicleTouchControls.cpp", "state/PrefKeys.h", true, false}, // engine → game
        {"platform/physics/PhysicsWorld.cpp", "platform/bullet/BulletWorld.h", true, true},
        {"platform/bullet/BulletWorld.h", "platform/physics/Collider.h", true, false}, // backend → API
        {"platform/widgets/Button.cpp", "platform/Application.h", true, true},         // widgets are core
        {"scenes/GamePlayScene.cpp", "platform/gl/GlMesh.h", true, false},             // a backend
        {"hud/MiniMap.cpp", "SDL.h", false, false},
        {"platform/sdl/SdlInput.cpp", "SDL.h", false, true},
        {"scenes/ContentLoader.cpp", "nlohmann/json.hpp", false, true},
        {"bus/Driver.cpp", "glm/vec3.hpp", false, true},
    };
    // Each case goes through Violations alone, so an empty result means that this one include is
    // allowed.
    for (const Case& c : cases)
        EXPECT_EQ(Violations({{c.file, 1, c.target, c.quoted}}).empty(), c.allowed)
            << c.file << " → " << c.target;
}

TEST(IncludeDirection, EveryIncludeOfTheTreePointsDown) {
    const std::vector<Include> includes = ReadIncludes(CITYBUS_SOURCE_DIR);
    // Without this floor, a root where no folder was found would give no includes, hence no
    // violations, and the test would pass without checking anything.
    ASSERT_GT(includes.size(), 500u) << "the source tree was not found at " << CITYBUS_SOURCE_DIR;
    // All offenders are gathered before the check, so one run shows the whole list.
    std::string report;
    for (const std::string& line : Violations(includes))
        report += line + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

} // namespace
} // namespace citybus::test
