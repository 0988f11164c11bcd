#include "platform/audio/AudioClipBank.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace citybus {
namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 1024; // one device buffer, about 21 ms: the mix must take far less

std::shared_ptr<const AudioClipBank> Bank() {
    static const auto bank = std::make_shared<const AudioClipBank>(kRate);
    return bank;
}

/// One device callback after another, of whatever the mixer plays.
void MixBuffers(benchmark::State& state, AudioMixer& mixer) {
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["buffer ms budget"] = 1000.0 * kFrames / kRate;
}

/// One device callback with N voices, panned about and at different pitches.
void Mix(benchmark::State& state, bool engines) {
    const int voices = static_cast<int>(state.range(0));
    AudioMixer mixer(Bank());
    // A street: the bus and traffic engines, the ambience and a few effects.
    const std::string_view street[] = {AudioClipLibrary::kEngine,     AudioClipLibrary::kCarEngine,
                                       AudioClipLibrary::kCityHum,    AudioClipLibrary::kCarEngine,
                                       AudioClipLibrary::kBirds,      AudioClipLibrary::kCarEngine,
                                       AudioClipLibrary::kTyreSqueal, AudioClipLibrary::kDriveMusic};
    for (int i = 0; i < voices; ++i) {
        const int voice = mixer.AddVoice(engines ? AudioClipLibrary::kCarEngine : street[i % 8]);
        VoiceControl control{0.5f, 0.8f + 0.1f * static_cast<float>(i % 10), true, true};
        control.pan = static_cast<float>(i % 5) * 0.5f - 1.0f;
        control.load = 0.5f;
        mixer.SetControl(voice, control);
    }
    MixBuffers(state, mixer);
}

// A mix like a street's: a third of the voices engines made live, the rest clips.
void MixStreet(benchmark::State& state) { Mix(state, false); }
// The worst case: every voice a live engine.
void MixEngines(benchmark::State& state) { Mix(state, true); }
// The menu's piece alone, made live as it plays, at its own pitch.
void MixMusic(benchmark::State& state) {
    AudioMixer mixer(Bank());
    const int voice = mixer.AddVoice(AudioClipLibrary::kMenuMusic);
    VoiceControl control{1.0f, 1.0f, true, true};
    control.channel = AudioChannel::Music;
    mixer.SetControl(voice, control);
    MixBuffers(state, mixer);
}
BENCHMARK(MixStreet)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixMusic)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixEngines)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace citybus
