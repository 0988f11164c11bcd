#pragma once

#include <vector>

namespace citybus::clips {

/// Seconds of each piece before it repeats.
inline constexpr float kMenuMusicSeconds = 70.0f;  ///< 28 bars at 96 beats a minute
inline constexpr float kDriveMusicSeconds = 48.0f; ///< 16 bars at 80 beats a minute

// The pieces made whole, mono in -1..1, seamless loops (the reverb's tail wraps onto the start),
// written into `out`, which arrives silent and a loop long. The game plays them live
// (`MusicSynth`); these are for the tests and the recording tool.
void MenuMusic(std::vector<float>& out, float rate);
void DriveMusic(std::vector<float>& out, float rate);

} // namespace citybus::clips
