// The game played by the autopilot, headless: building the scene, making its models' meshes, one
// frame mid-route and the whole loop, on the shipped city ("city"), on a fixed reference city
// ("reference": bench/data/world.json, the 6×6 city the series started from, with the shipped buses
// and catalogue) and on content generated bigger from the reference (4× and 16× the map with traffic
// on every tile, 4× the traffic). The whole loop also runs as the real executable, for its wall time
// and peak memory. On two pinned cores:
//   taskset -c 0,1 build/release/bench/gameplay_bench
// Instructions per mid-route frame (divide by the iterations):
//   valgrind --tool=callgrind --collect-atstart=no build/release/bench/gameplay_bench
//     --benchmark_filter=FrameMidRoute/city  (one line)
#include "app/Autopilot.h"
#include "bench/ScaledContent.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameContent.h"
#include "state/PrefKeys.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CITYBUS_BENCH_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define CITYBUS_BENCH_COLLECT()
#endif

namespace citybus {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

const ContentScale kScales[] = {
    {1, 1, "city", true}, {1, 1, "reference"}, {2, 1, "map4x"}, {4, 1, "map16x"}, {1, 4, "traffic4x"},
};

/// Where this run writes its generated content and data folders; removed when the bench exits.
const std::filesystem::path& BenchRoot() {
    static const struct Root {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("citybus-bench-" + std::to_string(getpid()));
        Root() { std::filesystem::create_directories(path); }
        ~Root() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } root;
    return root.path;
}

/// The content folder for a scale, generated once per run. Every scale but "city" grows from the
/// bench's own copy of the 6×6 city the series started from, so its figures stay comparable while the
/// shipped city grows; the other content files are the shipped ones.
std::string ContentDir(const ContentScale& scale) {
    if (scale.shippedCity) return CITYBUS_CONTENT_DIR;
    static std::map<std::string, std::string> made;
    auto found = made.find(scale.name);
    if (found != made.end()) return found->second;
    const std::string dir = (BenchRoot() / scale.name).string();
    const std::string error = WriteScaledContent(CITYBUS_CONTENT_DIR, CITYBUS_BENCH_WORLD, dir, scale);
    if (!error.empty()) {
        std::fprintf(stderr, "gameplay_bench: %s\n", error.c_str());
        return {};
    }
    return made[scale.name] = dir;
}

std::optional<GameContent> Content(const ContentScale& scale, benchmark::State& state) {
    std::string error;
    std::optional<GameContent> content = LoadGameContent(ContentDir(scale), error);
    if (!content) state.SkipWithError(("content: " + error).c_str());
    return content;
}

// Building "GamePlay" from content, as a scene load does.
void BuildGamePlayScene(benchmark::State& state, const ContentScale& scale) {
    const auto content = Content(scale, state);
    if (!content) return;
    Application app(ApplicationOptions{1, false, false});
    RegisterGameScenes(app.GetSceneManager(), *content);
    for (auto _ : state)
        app.LoadScene("GamePlay");
    state.counters["objects"] = static_cast<double>(app.GetScene().ObjectCount());
}

// The first build in a process also makes every model (later builds share them).
void BuildGamePlaySceneFirstTime(benchmark::State& state, const ContentScale& scale) {
    const auto content = Content(scale, state);
    if (!content) return;
    for (auto _ : state) {
        Application app(ApplicationOptions{1, false, false});
        RegisterGameScenes(app.GetSceneManager(), *content);
        app.LoadScene("GamePlay");
    }
}

// Mid-route: the autopilot has boarded and is driving route 3 of city 1; one frame of 1/60 s.
void FrameMidRoute(benchmark::State& state, const ContentScale& scale) {
    const auto content = Content(scale, state);
    if (!content) return;
    Application app(ApplicationOptions{1, false, false});
    RegisterGameScenes(app.GetSceneManager(), *content);
    app.LoadScene("MainMenu");
    Autopilot pilot(app, *content, Autopilot::Plan{0, 1, 3, 1});
    // Play until the bus has driven a while past boarding.
    int drivenFrames = 0;
    for (int i = 0; i < 60 * 600 && drivenFrames < 60 * 20; ++i) {
        pilot.BeforeFrame();
        app.Step(kFrame);
        if (app.GetScene().GetName() == "GamePlay" && app.GetPrefs().GetInt(keys::kRouteSelected) == 2 &&
            app.GetTime().GetTimeScale() == 1.0f)
            ++drivenFrames;
    }
    // Under `valgrind --tool=callgrind --collect-atstart=no` only the measured frames are counted:
    // instructions per frame, which the machine's load does not change.
    CITYBUS_BENCH_COLLECT();
    for (auto _ : state) {
        pilot.BeforeFrame();
        app.Step(kFrame);
    }
    CITYBUS_BENCH_COLLECT();
    // Simulated seconds per wall second on this core.
    state.counters["x real time"] =
        benchmark::Counter(kFrame * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Making the arrays of every model mesh the built scene's objects draw, as a renderer does for an
// upload while the bus drives (a mesh made on demand is made again each time it comes back into
// view). "slowest mesh" is the dearest single mesh, its best time over the iterations: what one
// upload may add to a frame.
void MakeModelMeshes(benchmark::State& state, const ContentScale& scale) {
    const auto content = Content(scale, state);
    if (!content) return;
    Application app(ApplicationOptions{1, false, false});
    RegisterGameScenes(app.GetSceneManager(), *content);
    app.LoadScene("GamePlay");
    std::set<const Mesh*> seen;
    std::vector<const Mesh*> meshes;
    for (MeshRenderer* renderer : app.GetScene().FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->model) continue;
        for (const Model::Lod& lod : renderer->model->Built().lods)
            if (lod.mesh && lod.mesh->make && seen.insert(lod.mesh.get()).second)
                meshes.push_back(lod.mesh.get());
    }
    std::vector<double> best(meshes.size(), 1e30);
    for (auto _ : state) {
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(meshes[i]->make());
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            best[i] = std::min(best[i], took.count());
        }
    }
    double slowest = 0.0;
    for (double took : best)
        slowest = std::max(slowest, took);
    state.counters["meshes"] = static_cast<double>(meshes.size());
    state.counters["slowest mesh us"] = slowest;
}

// The whole loop of a fresh installation, menu to payout and back, in this process.
void WholeLoop(benchmark::State& state, const ContentScale& scale) {
    const auto content = Content(scale, state);
    if (!content) return;
    for (auto _ : state) {
        Application app(ApplicationOptions{1, false, false});
        RegisterGameScenes(app.GetSceneManager(), *content);
        app.LoadScene("MainMenu");
        Autopilot pilot(app, *content, Autopilot::Plan{0, 2, 1, 1});
        for (int i = 0; i < 60 * 900 && !pilot.Finished(); ++i) {
            pilot.BeforeFrame();
            app.Step(kFrame);
        }
        if (!pilot.PaidOut()) state.SkipWithError("the route did not pay out");
    }
}

constexpr const char* kTimeTool = "/usr/bin/time";

/// Runs the executable to its exit; false when it did not exit with 0. `peakKb` is its own peak, or
/// 0 when it cannot be known. A child forked from this process starts out with the bench's own
/// pages counted in its peak, so the game is started by the small `time` tool, which reports it.
bool RunGame(const std::vector<std::string>& args, const std::string& peakFile, long& peakKb) {
    const bool timed = std::filesystem::exists(kTimeTool);
    std::vector<std::string> line;
    if (timed) line = {kTimeTool, "-f", "%M", "-o", peakFile};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (const std::string& arg : line)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The summary and log lines are not what is measured.
        if (std::freopen("/dev/null", "w", stdout) == nullptr ||
            std::freopen("/dev/null", "w", stderr) == nullptr)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    peakKb = 0;
    if (timed) {
        std::ifstream report(peakFile);
        report >> peakKb;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The executable built with this bench, or `CITYBUS_BENCH_EXE` (a baseline build to compare with).
std::string GameExecutable() {
    const char* other = std::getenv("CITYBUS_BENCH_EXE");
    return other && *other ? other : CITYBUS_EXE;
}

// `citybus --headless --autoplay --fast` from exec to exit, on a fresh data folder each time.
void WholeLoopProcess(benchmark::State& state, const ContentScale& scale) {
    const std::string content = ContentDir(scale);
    const std::string data = (BenchRoot() / (std::string(scale.name) + "-data")).string();
    long peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        state.ResumeTiming();
        long runPeak = 0;
        if (!RunGame({GameExecutable(), "--headless", "--autoplay", "--fast", "--content", content,
                      "--data-dir", data},
                     data + "-peak", runPeak)) {
            state.SkipWithError("the game did not finish the loop with exit status 0");
            break;
        }
        peakKb = std::max(peakKb, runPeak);
    }
    if (peakKb > 0) state.counters["peak MB"] = static_cast<double>(peakKb) / 1024.0;
}

void RegisterAll() {
    for (const ContentScale& scale : kScales) {
        const std::string suffix = std::string("/") + scale.name;
        benchmark::RegisterBenchmark(("BuildGamePlayScene" + suffix).c_str(), BuildGamePlayScene, scale)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BuildGamePlaySceneFirstTime" + suffix).c_str(),
                                     BuildGamePlaySceneFirstTime, scale)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FrameMidRoute" + suffix).c_str(), FrameMidRoute, scale)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(6000);
        if (scale.shippedCity)
            benchmark::RegisterBenchmark(("MakeModelMeshes" + suffix).c_str(), MakeModelMeshes, scale)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20);
        benchmark::RegisterBenchmark(("WholeLoop" + suffix).c_str(), WholeLoop, scale)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("WholeLoopProcess" + suffix).c_str(), WholeLoopProcess, scale)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

const bool kRegistered = (RegisterAll(), true);

} // namespace
} // namespace citybus
