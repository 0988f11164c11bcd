#pragma once

#include "platform/audio/MusicScore.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace citybus {

struct EngineVoice;

/// One generated clip.
struct AudioClipInfo {
    std::string_view name;
    float seconds; ///< length of one play at pitch 1; 0 for an engine, which runs until stopped
    bool loops;    ///< written to loop without a seam
    const EngineVoice* engine = nullptr; ///< set for an engine made live by the mixer
    /// The share of the mix's sample rate the clip is made at: less to make and to hold where the
    /// sound has nothing above half that rate (the music, made live at two thirds, 32 kHz in a
    /// 48 kHz mix, keeps everything below 16 kHz).
    float rateShare = 1.0f;
};

/// The game's sounds, made from oscillators and noise at start-up instead of shipped files.
/// Sources name them in `AudioSource::clip`.
class AudioClipLibrary {
public:
    static constexpr std::string_view kMenuMusic = "menu-music";
    static constexpr std::string_view kDriveMusic = "drive-music";
    static constexpr std::string_view kEngine = "engine"; ///< the bus's diesel; pitch = revs / 650 rpm
    static constexpr std::string_view kCarEngine =
        "car-engine"; ///< a traffic car's petrol four; pitch = revs / 800 rpm
    static constexpr std::string_view kStarter = "engine-start";
    static constexpr std::string_view kEngineStop = "engine-stop";
    static constexpr std::string_view kAirBrake = "air-brake";
    static constexpr std::string_view kDoor = "door"; ///< opening
    static constexpr std::string_view kDoorClose = "door-close";
    static constexpr std::string_view kReverseBeeper = "reverse-beeper";
    static constexpr std::string_view kTyreSqueal = "tyre-squeal";
    static constexpr std::string_view kThud = "thud";
    static constexpr std::string_view kHorn = "horn";
    static constexpr std::string_view kTollBarrier = "toll-barrier";
    static constexpr std::string_view kChime = "chime";
    static constexpr std::string_view kClick = "click";
    static constexpr std::string_view kCityHum = "city-hum";
    static constexpr std::string_view kWind = "wind";
    static constexpr std::string_view kBirds = "birds";

    static std::span<const AudioClipInfo> All();
    /// Null for a name that is not a clip.
    static const AudioClipInfo* Find(std::string_view name);
    /// The score of a piece of music, which the mixer plays live; none for any other clip.
    static std::optional<MusicScore> Score(std::string_view name);
    /// One play as mono samples in -1..1 (a piece of music made whole, as the live voice sounds
    /// from its second loop); empty for an unknown name or an engine. Deterministic.
    static std::vector<float> Render(std::string_view name, int sampleRate);
};

} // namespace citybus
