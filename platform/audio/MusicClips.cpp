#include "platform/audio/MusicClips.h"

#include "platform/audio/MusicInstrument.h"
#include "platform/audio/MusicReverb.h"
#include "platform/audio/MusicScore.h"
#include "platform/audio/SynthTools.h"

namespace citybus::clips {

using namespace synth;

namespace {

/// Makes the silent `out` `extra` samples longer for the notes' tails; the short buffer goes before
/// the long one is made, so the piece is never held twice.
void AddTailRoom(std::vector<float>& out, std::size_t extra) {
    const std::size_t length = out.size() + extra;
    out = std::vector<float>();
    out.resize(length, 0.0f);
}

} // namespace

void RenderMusic(const MusicScore& score, std::vector<float>& out, float rate) {
    const std::size_t loop = out.size();
    AddTailRoom(out, static_cast<std::size_t>(3.0f * rate));
    for (const MusicNote& n : score.Notes()) {
        const MusicInstrument note(n, score.BeatSeconds(), rate);
        if (note.First() >= out.size()) continue;
        MusicInstrument::State state = note.Begin();
        note.Play(state, out.data() + note.First(), out.size() - note.First());
    }
    MusicReverb reverb(rate, score.Wet());
    reverb.Process(out.data(), out.size());
    WrapTail(out, loop);
    Normalize(out, score.Peak());
}

} // namespace citybus::clips
