#include "platform/audio/AudioClipLibrary.h"

#include "platform/audio/EffectClips.h"
#include "platform/audio/EngineSynth.h"
#include "platform/audio/MusicClips.h"
#include "platform/audio/MusicScore.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace citybus {

namespace {

// A 12 m city bus's six-cylinder diesel: deep, lumpy at idle, barking under load.
constexpr EngineVoice kBusDiesel{6, 650.0f, 190.0f, 720.0f, 2400.0f, 0.12f, 0.45f};
// A small petrol four: higher, smoother and quieter.
constexpr EngineVoice kCarPetrol{4, 800.0f, 320.0f, 1100.0f, 3500.0f, 0.05f, 0.3f};

using Renderer = void (*)(std::vector<float>&, float);

constexpr float kMusicRateShare = 2.0f / 3.0f;
// The long ambient loops hold most of the effects' samples. The city's hum is filtered noise with
// next to nothing above 8 kHz (-35 dB): a third of the rate (16 kHz). The wind's noise reaches
// higher and the birds sing up to 7 kHz: half (24 kHz).
constexpr float kHumRateShare = 1.0f / 3.0f;
constexpr float kAirRateShare = 0.5f;

struct Entry {
    AudioClipInfo info;
    Renderer render;                 ///< for a clip held as samples
    MusicScore (*score)() = nullptr; ///< for a piece played live
};

constexpr std::size_t kClipCount = 19;

const std::array<Entry, kClipCount> kEntries{{
    {{AudioClipLibrary::kMenuMusic, clips::kMenuMusicSeconds, true, nullptr, kMusicRateShare},
     nullptr,
     &MusicScore::Menu},
    {{AudioClipLibrary::kDriveMusic, clips::kDriveMusicSeconds, true, nullptr, kMusicRateShare},
     nullptr,
     &MusicScore::Drive},
    {{AudioClipLibrary::kEngine, 0.0f, true, &kBusDiesel}, nullptr},
    {{AudioClipLibrary::kCarEngine, 0.0f, true, &kCarPetrol}, nullptr},
    {{AudioClipLibrary::kStarter, 1.1f, false}, &clips::Starter},
    {{AudioClipLibrary::kEngineStop, 0.9f, false}, &clips::EngineStop},
    {{AudioClipLibrary::kAirBrake, 1.3f, false}, &clips::AirBrake},
    {{AudioClipLibrary::kDoor, 1.2f, false}, &clips::DoorOpen},
    {{AudioClipLibrary::kDoorClose, 1.0f, false}, &clips::DoorClose},
    {{AudioClipLibrary::kReverseBeeper, 1.0f, true}, &clips::ReverseBeeper},
    {{AudioClipLibrary::kTyreSqueal, 2.0f, true}, &clips::TyreSqueal},
    {{AudioClipLibrary::kThud, 0.7f, false}, &clips::Thud},
    {{AudioClipLibrary::kHorn, 0.5f, true}, &clips::Horn},
    {{AudioClipLibrary::kTollBarrier, 1.5f, false}, &clips::TollBarrier},
    {{AudioClipLibrary::kChime, 1.3f, false}, &clips::Chime},
    {{AudioClipLibrary::kClick, 0.05f, false}, &clips::Click},
    {{AudioClipLibrary::kCityHum, 12.0f, true, nullptr, kHumRateShare}, &clips::CityHum},
    {{AudioClipLibrary::kWind, 16.0f, true, nullptr, kAirRateShare}, &clips::Wind},
    {{AudioClipLibrary::kBirds, 20.0f, true, nullptr, kAirRateShare}, &clips::Birds},
}};

std::array<AudioClipInfo, kClipCount> MakeInfos() {
    std::array<AudioClipInfo, kClipCount> infos{};
    for (std::size_t i = 0; i < kClipCount; ++i)
        infos[i] = kEntries[i].info;
    return infos;
}

const std::array<AudioClipInfo, kClipCount> kClips = MakeInfos();

} // namespace

std::span<const AudioClipInfo> AudioClipLibrary::All() { return kClips; }

const AudioClipInfo* AudioClipLibrary::Find(std::string_view name) {
    for (const AudioClipInfo& clip : kClips)
        if (clip.name == name) return &clip;
    return nullptr;
}

std::optional<MusicScore> AudioClipLibrary::Score(std::string_view name) {
    for (const Entry& entry : kEntries)
        if (entry.info.name == name && entry.score) return entry.score();
    return std::nullopt;
}

std::vector<float> AudioClipLibrary::Render(std::string_view name, int sampleRate) {
    if (sampleRate <= 0 || name.empty()) return {};
    for (std::size_t i = 0; i < kClipCount; ++i) {
        const Entry& entry = kEntries[i];
        if (entry.info.name != name || (!entry.render && !entry.score)) continue;
        const float rate = static_cast<float>(sampleRate);
        std::vector<float> samples(static_cast<std::size_t>(std::lround(entry.info.seconds * rate)), 0.0f);
        if (entry.score)
            clips::RenderMusic(entry.score(), samples, rate);
        else
            entry.render(samples, rate);
        for (float& sample : samples)
            sample = std::clamp(sample, -1.0f, 1.0f);
        return samples;
    }
    return {};
}

} // namespace citybus
