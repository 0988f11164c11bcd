#pragma once

#include <vector>

namespace citybus {
class MusicScore;
}

namespace citybus::clips {

/// Seconds of each piece before it repeats.
inline constexpr float kMenuMusicSeconds = 70.0f;  ///< 28 bars at 96 beats a minute
inline constexpr float kDriveMusicSeconds = 48.0f; ///< 16 bars at 80 beats a minute

/// A piece made whole, note by note, then the room over all of it: what the live synth must sound
/// like. Mono in -1..1, a seamless loop (the reverb's tail wraps onto the start), written into
/// `out`, which arrives silent and a loop long. The game plays pieces live (`MusicSynth`); this
/// is for the tests and the recording tool.
void RenderMusic(const MusicScore& score, std::vector<float>& out, float rate);

} // namespace citybus::clips
