#include "platform/audio/AudioMixer.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace citybus {
namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 1024; // one device buffer, about 21 ms: the mix must take far less

// One device callback with N looping voices at different pitches (traffic engines).
void MixBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    AudioMixer mixer(kRate);
    for (int i = 0; i < voices; ++i) {
        const int voice = mixer.AddVoice("engine");
        mixer.SetControl(voice, {0.5f, 0.8f + 0.1f * static_cast<float>(i % 10), true, true});
    }
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["buffer ms budget"] = 1000.0 * kFrames / kRate;
}
BENCHMARK(MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace citybus
