#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

#include <benchmark/benchmark.h>

namespace citybus {
namespace {

class Idle : public ComponentOf<Idle> {
    CITYBUS_COMPONENT(Idle)
};

void BuildScene(Application& app, int objects) {
    app.GetSceneManager().Register("bench", [objects](Scene& scene) {
        for (int i = 0; i < objects; ++i) {
            GameObject& object = scene.CreateObject("object" + std::to_string(i));
            object.AddComponent<Idle>();
            object.AddComponent<Idle>();
        }
    });
    app.LoadScene("bench");
    app.Step(1.0f / 60.0f); // runs every Start once
}

// A frame at 0.02 s runs one fixed step, so each component is called in four phases:
// FixedUpdate, Update, LateUpdate and OnGUI.
void FrameOfScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Application app(ApplicationOptions{1, false, false});
    BuildScene(app, objects);
    for (auto _ : state)
        app.Step(0.02f);
    const double calls = 2.0 * objects * 4.0;
    state.counters["calls/frame"] = calls;
    if (calls > 0)
        state.counters["ns/call"] = benchmark::Counter(
            calls * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(FrameOfScene)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace citybus
