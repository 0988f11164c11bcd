/*
 * Carries voice changes from one thread to the sound made on another. Control calls check the
 * voice id, update a slot table that only they use and post a command; `Mix` drains the commands
 * in posting order, picks the voices to render and works in blocks of up to 256 frames. In a
 * block, voices are rendered to mono, panned into an effects or a music bus, and the buses are
 * summed under their channel volumes and limited. Unheard voices move on unless held. Positions
 * and finished plays go back through atomics stored at the end of `Mix`.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cmath>

namespace citybus {

namespace {

// A voice id holds the slot in its low 7 bits and the slot's generation above them: generation 3
// in slot 5 gives 3 * 128 + 5 = 389. `AddVoice` packs it and `SlotOf` unpacks it with this one
// width.
constexpr int kSlotBits = 7; // 128 > kVoiceSlots
static_assert((1 << kSlotBits) > AudioMixer::kVoiceSlots);
// `Mix` stores these types while the game thread reads them. A type that fell back to an internal
// lock could make the audio callback wait, so such a platform fails to compile.
static_assert(std::atomic<double>::is_always_lock_free);
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

// `MixBlock` reads index 0 as effects and 1 as music directly, so this mapping must stay in step
// with it.
int ChannelIndex(AudioChannel channel) { return channel == AudioChannel::Music ? 1 : 0; }

// Balance: the near side keeps full level, the far side drops; never quite hard to one ear.
void PanGains(float gain, float pan, float& left, float& right) {
    // Pan 1 gives p = 0.85: the right keeps the full gain and the left gets 0.15 of it. At pan 0
    // both sides get the full gain.
    const float p = std::clamp(pan, -1.0f, 1.0f) * 0.85f;
    left = gain * std::min(1.0f, 1.0f - p);
    right = gain * std::min(1.0f, 1.0f + p);
}

} // namespace

AudioMixer::AudioMixer(int sampleRate) : AudioMixer(std::make_shared<const AudioClipBank>(sampleRate)) {}

// `m_clips` refers into the bank, so `m_bank` must stay declared before it (members are
// initialised in declaration order), and the shared pointer keeps the clips alive as long as the
// mixer.
AudioMixer::AudioMixer(std::shared_ptr<const AudioClipBank> bank)
    : m_bank(std::move(bank)), m_clips(m_bank->Clips()), m_sampleRate(m_bank->SampleRate()),
      m_limiter(m_sampleRate) {
    // -1 marks a free state; the array's own zeros would read as owned by slot 0.
    m_musicOwner.fill(-1);
    // Every piece of a bank is made at one rate, so one set of states serves them all.
    for (const AudioClipBank::Clip& clip : m_clips) {
        if (!clip.music) continue;
        for (int i = 0; i < kMusicVoices; ++i)
            m_musicStates.push_back(clip.music->NewState());
        break;
    }
}

AudioMixer::~AudioMixer() = default;

// Gives -1 for a negative id, a slot number past the table (7 bits reach 127), a free slot, or an
// older generation. Once slot 5 is taken again as generation 4, id 389 (generation 3) no longer
// matches, so a late call with it leaves the new voice alone.
int AudioMixer::SlotOf(int voice) const {
    if (voice < 0) return -1;
    const int slot = voice & ((1 << kSlotBits) - 1);
    if (slot >= kVoiceSlots) return -1;
    const Slot& s = m_slots[static_cast<std::size_t>(slot)];
    if (!s.used || s.generation != static_cast<std::uint32_t>(voice >> kSlotBits)) return -1;
    return slot;
}

// Nothing waits or retries when the ring is full: the count goes up and the caller carries on.
void AudioMixer::Post(const Command& command) {
    if (!m_commands.Push(command)) ++m_dropped;
}

int AudioMixer::AddVoice(std::string_view clip) {
    const int clipIndex = m_bank->Find(clip);
    if (clipIndex < 0) return -1;
    for (int slot = 0; slot < kVoiceSlots; ++slot) {
        Slot& s = m_slots[static_cast<std::size_t>(slot)];
        if (s.used) continue;
        s.used = true;
        // Sixteen bits of generation above seven of slot keep the id within 23 bits, so it is
        // never negative and can't be mistaken for the -1 of a failure.
        s.generation = (s.generation + 1) & 0xffffu;
        // The serial runs on across the voices that use a slot, so the finish published for an
        // earlier voice doesn't match the new one.
        ++s.serial;
        Command start;
        start.kind = CommandKind::Start;
        start.slot = slot;
        start.serial = s.serial;
        start.clip = clipIndex;
        Post(start);
        return static_cast<int>(s.generation << kSlotBits) | slot;
    }
    return -1;
}

// The slot is free to the control side at once, while the audio side still has the fade to do. A
// voice added here next queues its Start behind this Stop.
void AudioMixer::RemoveVoice(int voice) {
    const int slot = SlotOf(voice);
    if (slot < 0) return;
    m_slots[static_cast<std::size_t>(slot)].used = false;
    Command stop;
    stop.kind = CommandKind::Stop;
    stop.slot = slot;
    Post(stop);
}

// Replaces the whole control, so a field left at its default counts too: `advancing` left false
// holds the voice. `std::clamp` would let a NaN through, hence the finite test first: a bad gain
// becomes silence, a bad pitch 0.
void AudioMixer::SetControl(int voice, const VoiceControl& control) {
    const int slot = SlotOf(voice);
    if (slot < 0) return;
    Command command;
    command.kind = CommandKind::Control;
    command.slot = slot;
    command.control = control;
    command.control.gain = std::isfinite(control.gain) ? std::clamp(control.gain, 0.0f, 1.0f) : 0.0f;
    command.control.pitch = std::isfinite(control.pitch) ? std::clamp(control.pitch, 0.0f, kMaxPitch) : 0.0f;
    command.control.pan = std::isfinite(control.pan) ? std::clamp(control.pan, -1.0f, 1.0f) : 0.0f;
    command.control.load = std::isfinite(control.load) ? std::clamp(control.load, 0.0f, 1.0f) : 0.0f;
    Post(command);
}

void AudioMixer::Restart(int voice) {
    const int slot = SlotOf(voice);
    if (slot < 0) return;
    Slot& s = m_slots[static_cast<std::size_t>(slot)];
    // Raised before the audio side hears of the restart, so `IsFinished` stops reporting the
    // previous play right away.
    ++s.serial;
    Command restart;
    restart.kind = CommandKind::Restart;
    restart.slot = slot;
    restart.serial = s.serial;
    Post(restart);
}

// Compares serials rather than reading a flag: if play 1 ended, 1 is published, and after a
// `Restart` the slot holds 2, so the answer is false until `Mix` publishes 2. The acquire pairs
// with the release store there, which makes the position stored before it visible as well.
bool AudioMixer::IsFinished(int voice) const {
    const int slot = SlotOf(voice);
    if (slot < 0) return false;
    const auto index = static_cast<std::size_t>(slot);
    return m_published[index].finishedSerial.load(std::memory_order_acquire) == m_slots[index].serial;
}

// 0 for an id that no longer matches. An engine voice also stays at 0, since its progress is kept
// in its synth state and not in the voice's position.
double AudioMixer::PositionSeconds(int voice) const {
    const int slot = SlotOf(voice);
    if (slot < 0) return 0.0;
    return m_published[static_cast<std::size_t>(slot)].position.load(std::memory_order_relaxed);
}

// Counts the control side's slots, so a removed voice leaves the count at once, even while it
// fades.
std::size_t AudioMixer::VoiceCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.used; }));
}

void AudioMixer::SetChannelVolume(AudioChannel channel, float volume) {
    Command command;
    command.kind = CommandKind::ChannelVolume;
    command.slot = ChannelIndex(channel);
    command.control.gain = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Post(command);
}

void AudioMixer::Apply(const Command& command) {
    // For this kind `slot` is a channel index, so it must be handled before the code below uses it
    // to pick a voice.
    if (command.kind == CommandKind::ChannelVolume) {
        const auto channel = static_cast<std::size_t>(command.slot);
        m_channelVolume[channel] = command.control.gain;
        if (!m_mixedAny) m_channelApplied[channel] = command.control.gain; // nothing to ramp from yet
        return;
    }
    Voice& voice = m_voices[static_cast<std::size_t>(command.slot)];
    switch (command.kind) {
    case CommandKind::Start: {
        const VoiceControl held; // held until its first control
        // Must come before the reset, which overwrites the index of the music state the old voice
        // held; that state would otherwise stay marked as taken.
        Deactivate(voice);
        voice = Voice{};
        voice.active = true;
        voice.clip = command.clip;
        voice.serial = command.serial;
        voice.control = held;
        voice.control.advancing = false;
        TakeMusicState(voice, command.slot);
        break;
    }
    // Only marks the voice. The next block fades it if it is being heard, or frees it directly if
    // not.
    case CommandKind::Stop: voice.stopping = true; break;
    case CommandKind::Control: voice.control = command.control; break;
    case CommandKind::Restart:
        // From here an end is published under the new serial. Clearing `finished` lets a one-shot
        // that had ended play again in the same voice.
        voice.serial = command.serial;
        voice.finished = false;
        voice.engine = EngineSynthState{};
        // Restarting a voice that is still sounding: fade its new start in rather than jump.
        voice.fadeIn = voice.mixedLast && !voice.fresh ? kFadeFrames : 0;
        voice.position = 0.0;
        if (voice.music >= 0)
            m_clips[static_cast<std::size_t>(voice.clip)].music->Restart(
                m_musicStates[static_cast<std::size_t>(voice.music)]);
        break;
    case CommandKind::ChannelVolume: break;
    }
}

// Chooses the voices for every block of this `Mix`. A finished voice stays active but is passed
// over until a Restart brings it back or a Stop frees it.
void AudioMixer::SelectVoices() {
    m_orderCount = 0;
    for (int slot = 0; slot < kVoiceSlots; ++slot) {
        const Voice& v = m_voices[static_cast<std::size_t>(slot)];
        m_heard[static_cast<std::size_t>(slot)] = false;
        if (!v.active || v.finished) continue;
        // A voice just paused or stopped gets one more block to fade out, so it doesn't click.
        if (!v.control.advancing && !v.mixedLast) continue;
        // Silent voices need no slot in the mix, except while they fade to silence.
        if (v.control.gain <= 0.0f && !v.mixedLast && !v.stopping) continue;
        m_order[static_cast<std::size_t>(m_orderCount++)] = slot;
    }
    if (m_orderCount > kMixedVoices) {
        // The most important first, then the loudest; fading voices count as loud as they were.
        auto score = [this](int slot) {
            const Voice& v = m_voices[static_cast<std::size_t>(slot)];
            const float level = v.stopping ? std::max(v.gainL, v.gainR) : v.control.gain;
            // Priorities are whole numbers and the level adds at most 0.99, so loudness only
            // settles ties: priority 1 at gain 0.1 scores 1.099, ahead of priority 0 at full gain
            // with 0.99.
            return static_cast<float>(v.control.priority) + std::min(level, 1.0f) * 0.99f;
        };
        std::partial_sort(m_order.begin(), m_order.begin() + kMixedVoices, m_order.begin() + m_orderCount,
                          [&](int a, int b) { return score(a) > score(b); });
    }
    const int mixed = std::min(m_orderCount, kMixedVoices);
    for (int i = 0; i < mixed; ++i)
        m_heard[static_cast<std::size_t>(m_order[static_cast<std::size_t>(i)])] = true;
    m_lastMixed.store(mixed, std::memory_order_relaxed);
}

// Commands are applied before the selection so that it sees the newest gains and priorities. A
// call for 600 frames then runs as blocks of 256, 256 and 88.
void AudioMixer::Mix(float* out, int frames, int channels) {
    Command command;
    while (m_commands.Pop(command))
        Apply(command);
    SelectVoices();
    std::array<float, 2 * kBlockFrames> stereo;
    for (int done = 0; done < frames;) {
        const int block = std::min(kBlockFrames, frames - done);
        MixBlock(stereo.data(), block);
        float* dst = out + static_cast<std::ptrdiff_t>(done) * channels;
        if (channels == 2) {
            std::copy(stereo.begin(), stereo.begin() + 2 * block, dst);
        } else {
            for (int f = 0; f < block; ++f) {
                // The average, not the sum, so two sides at full level don't exceed full scale
                // when folded to one.
                const float mono = 0.5f * (stereo[static_cast<std::size_t>(2 * f)] +
                                           stereo[static_cast<std::size_t>(2 * f + 1)]);
                for (int c = 0; c < channels; ++c)
                    dst[f * channels + c] = mono;
            }
        }
        done += block;
    }
    for (int slot = 0; slot < kVoiceSlots; ++slot) {
        Voice& v = m_voices[static_cast<std::size_t>(slot)];
        Published& p = m_published[static_cast<std::size_t>(slot)];
        if (!v.active) continue;
        p.position.store(v.position / m_clips[static_cast<std::size_t>(v.clip)].rate,
                         std::memory_order_relaxed);
        // Stored after the position and with release, so a reader that sees the finish also sees
        // where the voice ended.
        if (v.finished) p.finishedSerial.store(v.serial, std::memory_order_release);
    }
}

void AudioMixer::MixBlock(float* stereo, int frames) {
    const auto samples = static_cast<std::size_t>(2 * frames);
    std::fill(m_effects.begin(), m_effects.begin() + static_cast<std::ptrdiff_t>(samples), 0.0f);
    std::fill(m_music.begin(), m_music.begin() + static_cast<std::ptrdiff_t>(samples), 0.0f);
    for (int slot = 0; slot < kVoiceSlots; ++slot) {
        Voice& v = m_voices[static_cast<std::size_t>(slot)];
        if (!v.active) continue;
        // `m_heard` holds for the whole `Mix`, but a voice may finish or complete its fade in an
        // earlier block; testing again sends it to the other branch for the later ones.
        if (m_heard[static_cast<std::size_t>(slot)] && !v.finished && (v.control.advancing || v.mixedLast)) {
            MixVoice(v, v.control.channel == AudioChannel::Music ? m_music.data() : m_effects.data(), frames);
        } else {
            if (v.control.advancing && !v.finished) Advance(v, frames);
            v.mixedLast = false;
            // A voice chosen again later ramps up from silence instead of jumping to its old
            // level.
            v.gainL = v.gainR = 0.0f;
            if (v.stopping) Deactivate(v);
        }
    }
    const float step = 1.0f / static_cast<float>(frames);
    const float e0 = m_channelApplied[0], e1 = m_channelVolume[0];
    const float m0 = m_channelApplied[1], m1 = m_channelVolume[1];
    for (int f = 0; f < frames; ++f) {
        // Reaches 1 on the last frame, so a volume change is complete within one block: from 1 to
        // 0 over 256 frames, the first frame gets 255/256 and the last 0.
        const float t = static_cast<float>(f + 1) * step;
        const float effects = e0 + (e1 - e0) * t;
        const float music = m0 + (m1 - m0) * t;
        for (int c = 0; c < 2; ++c) {
            const auto i = static_cast<std::size_t>(2 * f + c);
            stereo[i] = m_effects[i] * effects + m_music[i] * music;
        }
    }
    m_channelApplied = m_channelVolume;
    m_mixedAny = true;
    m_limiter.Process(stereo, frames);
}

void AudioMixer::Advance(Voice& voice, int frames) {
    const AudioClipBank::Clip& clip = m_clips[static_cast<std::size_t>(voice.clip)];
    if (clip.engine) {
        clip.engine->Skip(voice.engine, voice.control.pitch, voice.control.load, frames);
        return;
    }
    if (clip.music) {
        AdvanceMusic(voice, *clip.music, voice.control.pitch * StepOf(clip), frames);
        return;
    }
    const double length = static_cast<double>(clip.samples.size());
    // A 24000 Hz clip in a 48000 Hz mix at pitch 1 moves 128 samples in 256 frames. One step may
    // pass a short loop several times, which the `fmod` below folds back in one go.
    voice.position += static_cast<double>(voice.control.pitch) * StepOf(clip) * frames;
    if (voice.position >= length) {
        if (voice.control.loop && length > 0.0)
            voice.position = std::fmod(voice.position, length);
        else
            voice.finished = true;
    }
}

// Renders into `m_mono`, then adds that to the bus with a gain ramp. `rendered` counts the frames
// filled; it falls short of `frames` when a one-shot ends inside the block, and the rest adds
// nothing.
void AudioMixer::MixVoice(Voice& voice, float* bus, int frames) {
    const AudioClipBank::Clip& clip = m_clips[static_cast<std::size_t>(voice.clip)];
    float* mono = m_mono.data();
    std::fill(mono, mono + frames, 0.0f);
    int rendered = frames;
    if (clip.engine) {
        clip.engine->Render(voice.engine, voice.control.pitch, voice.control.load, mono, frames);
    } else if (clip.music) {
        const double step = voice.control.pitch * StepOf(clip);
        // Held still at pitch 0 it is silent, as a stored clip is.
        rendered = step > 0.0 ? MixMusic(voice, *clip.music, step, mono, frames) : frames;
    } else {
        // Mixed in the clip's own units and scaled once at the end of the run.
        const std::vector<std::int16_t>& samples = clip.samples;
        const double length = static_cast<double>(samples.size());
        // Samples of the clip a frame of the mix: a clip made at a lower rate steps more slowly.
        const double pitch = voice.control.pitch * StepOf(clip);
        double position = voice.position;
        // A voice held still at pitch 0 is silent: repeating the sample under it would be a DC level.
        rendered = pitch > 0.0 ? 0 : frames;
        while (rendered < frames && !samples.empty()) {
            // Straight runs between the clip's end, so the inner loop needs no wrap test.
            const double left = (length - 1.0 - position) / pitch;
            // Rounded down so that `index + 1` stays inside the clip. With 100 samples, position
            // 90 and pitch 2, `left` is 4.5 and the run reads 90, 92, 94 and 96; position 98 is
            // left to the single step below.
            const int run = std::min(frames - rendered, std::max(0, static_cast<int>(left)));
            for (int f = 0; f < run; ++f) {
                const auto index = static_cast<std::size_t>(position);
                const float fraction = static_cast<float>(position - static_cast<double>(index));
                const float a = samples[index];
                mono[rendered + f] = a + (static_cast<float>(samples[index + 1]) - a) * fraction;
                position += pitch;
            }
            rendered += run;
            if (rendered >= frames) break;
            // The last sample of the clip: interpolate toward its start when looping, else end.
            const auto index = static_cast<std::size_t>(position);
            if (index + 1 < samples.size()) {
                const float fraction = static_cast<float>(position - static_cast<double>(index));
                const float a = samples[index];
                mono[rendered++] = a + (static_cast<float>(samples[index + 1]) - a) * fraction;
                position += pitch;
            } else if (position < length) {
                const float a = samples[index];
                // A one-shot heads for 0 after its last sample, so it doesn't break off at that
                // sample's level.
                const float next = voice.control.loop ? static_cast<float>(samples[0]) : 0.0f;
                const float fraction = static_cast<float>(position - static_cast<double>(index));
                mono[rendered++] = a + (next - a) * fraction;
                position += pitch;
            }
            if (position >= length) {
                if (!voice.control.loop) {
                    voice.finished = true;
                    break;
                }
                // Keeps the overshoot instead of going to 0: position 101.5 in a clip of 100
                // samples goes on at 1.5, so the pitch stays even across the seam.
                position = std::fmod(position, length);
            }
        }
        voice.position = position;
        constexpr float kToUnit = 1.0f / AudioClipBank::kFullScale;
        for (int f = 0; f < rendered; ++f)
            mono[f] *= kToUnit;
    }

    float targetL = 0.0f;
    float targetR = 0.0f;
    // Aims at 0, so the ramp below brings a stopped or paused voice to silence by the end of this
    // block. `mixedLast` then turns false, and a paused voice isn't mixed again until it advances.
    const bool fadingOut = voice.stopping || !voice.control.advancing;
    PanGains(fadingOut ? 0.0f : voice.control.gain, voice.control.pan, targetL, targetR);
    // The first mixed block starts at its target gain, so the opening of a clip isn't softened by
    // a ramp from 0.
    if (voice.fresh) {
        voice.gainL = targetL;
        voice.gainR = targetR;
        voice.fresh = false;
    }
    const float step = 1.0f / static_cast<float>(frames);
    const float dl = (targetL - voice.gainL) * step;
    const float dr = (targetR - voice.gainR) * step;
    const float gl = voice.gainL;
    const float gr = voice.gainR;
    int f = 0;
    for (; f < rendered && voice.fadeIn > 0; ++f) {
        // With 240 frames left the factor is 0, with 239 it is 1/240, and so on up. The count
        // lives in the voice, so a fade cut off by the end of a block goes on in the next.
        const float s = mono[f] * (1.0f - static_cast<float>(voice.fadeIn--) / kFadeFrames);
        const float at = static_cast<float>(f + 1);
        bus[2 * f] += s * (gl + dl * at);
        bus[2 * f + 1] += s * (gr + dr * at);
    }
    // No carried sums here, so the compiler can run this loop several frames at a time.
    for (; f < rendered; ++f) {
        const float at = static_cast<float>(f + 1);
        bus[2 * f] += mono[f] * (gl + dl * at);
        bus[2 * f + 1] += mono[f] * (gr + dr * at);
    }
    voice.gainL = targetL;
    voice.gainR = targetR;
    voice.mixedLast = !fadingOut;
    if (voice.stopping) Deactivate(voice); // faded to silence over this block
}

// With no state free, `music` stays -1: the voice is silent, but its position still runs.
void AudioMixer::TakeMusicState(Voice& voice, int slot) {
    const AudioClipBank::Clip& clip = m_clips[static_cast<std::size_t>(voice.clip)];
    if (!clip.music) return;
    for (std::size_t i = 0; i < m_musicStates.size(); ++i) {
        if (m_musicOwner[i] >= 0) continue;
        m_musicOwner[i] = slot;
        voice.music = static_cast<int>(i);
        clip.music->Restart(m_musicStates[i]);
        return;
    }
}

// Resetting `music` makes a second call harmless. With the old index kept, it could free a state
// that another voice has taken since.
void AudioMixer::Deactivate(Voice& voice) {
    voice.active = false;
    if (voice.music >= 0) m_musicOwner[static_cast<std::size_t>(voice.music)] = -1;
    voice.music = -1;
}

// `state.read` isn't wrapped at the loop's end; it counts on, and only the reported position is
// folded: a read of 2500 in a loop of 1000 shows as 500.
int AudioMixer::MixMusic(Voice& voice, const MusicSynth& synth, double step, float* mono, int frames) {
    if (voice.music < 0) {
        AdvanceMusic(voice, synth, step, frames); // no state to make it with: silent
        return frames;
    }
    MusicSynthState& state = m_musicStates[static_cast<std::size_t>(voice.music)];
    const double length = static_cast<double>(synth.LoopLength());
    double at = state.read;
    int f = 0;
    for (; f < frames; ++f) {
        // Tested before the read, so a one-shot stops at its length and the frames already made
        // are returned.
        if (!voice.control.loop && at >= length) {
            voice.finished = true;
            break;
        }
        // Read as a stored clip is, between two samples; the synth keeps a little ahead.
        const auto index = static_cast<std::int64_t>(at);
        synth.MakeThrough(state, index + 1);
        const float fraction = static_cast<float>(at - static_cast<double>(index));
        const float a = MusicSynth::At(state, index);
        mono[f] = a + (MusicSynth::At(state, index + 1) - a) * fraction;
        at += step;
    }
    state.read = at;
    voice.position = std::fmod(at, length);
    return f;
}

void AudioMixer::AdvanceMusic(Voice& voice, const MusicSynth& synth, double step, int frames) {
    const double length = static_cast<double>(synth.LoopLength());
    // Without a state the voice's own position is the only record of progress, so it is wrapped or
    // ended here as for a stored clip.
    if (voice.music < 0) {
        voice.position += step * frames;
        if (voice.position >= length) {
            if (voice.control.loop)
                voice.position = std::fmod(voice.position, length);
            else
                voice.finished = true;
        }
        return;
    }
    // Made and not heard: when it is heard again it goes on from where it would be, the notes and
    // the room with it.
    MusicSynthState& state = m_musicStates[static_cast<std::size_t>(voice.music)];
    state.read += step * frames;
    // A one-shot past its end needs no more music made. Otherwise the synth is brought up to the
    // two samples around the new read point, ready for the next `MixMusic`.
    if (!voice.control.loop && state.read >= length)
        voice.finished = true;
    else
        synth.MakeThrough(state, static_cast<std::int64_t>(state.read) + 1);
    voice.position = std::fmod(state.read, length);
}

} // namespace citybus
