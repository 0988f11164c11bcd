#include "app/Autopilot.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "scenes/GameContent.h"
#include "state/PrefKeys.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>

namespace citybus {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::optional<GameContent> Content() {
    std::string error;
    return LoadGameContent(CITYBUS_CONTENT_DIR, error);
}

// Building "GamePlay" from content, as a scene load does.
void BuildGamePlayScene(benchmark::State& state) {
    const auto content = Content();
    Application app(ApplicationOptions{1, false, false});
    RegisterGameScenes(app.GetSceneManager(), *content);
    for (auto _ : state)
        app.LoadScene("GamePlay");
    state.counters["objects"] = static_cast<double>(app.GetScene().ObjectCount());
}
BENCHMARK(BuildGamePlayScene)->Unit(benchmark::kMillisecond);

// The first build in a process also makes every model (later builds share them).
void BuildGamePlaySceneFirstTime(benchmark::State& state) {
    const auto content = Content();
    for (auto _ : state) {
        Application app(ApplicationOptions{1, false, false});
        RegisterGameScenes(app.GetSceneManager(), *content);
        app.LoadScene("GamePlay");
    }
}
BENCHMARK(BuildGamePlaySceneFirstTime)->Unit(benchmark::kMillisecond);

// Mid-route: the autopilot has boarded and is driving route 3 of city 1; one frame of 1/60 s.
void FrameMidRoute(benchmark::State& state) {
    const auto content = Content();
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
    for (auto _ : state) {
        pilot.BeforeFrame();
        app.Step(kFrame);
    }
    // Simulated seconds per wall second on this core.
    state.counters["x real time"] =
        benchmark::Counter(kFrame * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(FrameMidRoute)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The whole loop of a fresh installation, menu to payout and back.
void WholeLoop(benchmark::State& state) {
    const auto content = Content();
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
BENCHMARK(WholeLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace citybus
