#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace citybus {

/// One generated clip.
struct AudioClipInfo {
    std::string_view name;
    float seconds; ///< length of one play at pitch 1
    bool loops;    ///< written to loop without a seam
};

/// The game's sounds, made from oscillators and noise at start-up instead of shipped files.
/// Sources name them in `AudioSource::clip`.
class AudioClipLibrary {
public:
    static constexpr std::string_view kMenuMusic = "menu-music";
    static constexpr std::string_view kEngine = "engine"; ///< a 50 Hz hum at pitch 1
    static constexpr std::string_view kDoor = "door";
    static constexpr std::string_view kHorn = "horn";
    static constexpr std::string_view kTollBarrier = "toll-barrier";
    static constexpr std::string_view kClick = "click";

    static std::span<const AudioClipInfo> All();
    /// Null for a name that is not a clip.
    static const AudioClipInfo* Find(std::string_view name);
    /// One play as mono samples in -1..1; empty for an unknown name. Deterministic.
    static std::vector<float> Render(std::string_view name, int sampleRate);
};

} // namespace citybus
