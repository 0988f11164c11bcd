#pragma once

#include "platform/audio/AudioClipBank.h"
#include "platform/audio/AudioCommandQueue.h"
#include "platform/audio/EngineSynth.h"
#include "platform/audio/MasterLimiter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace citybus {

/// Which volume a voice follows (`AudioListener::SetMusicVolume`, `SetEffectsVolume`).
enum class AudioChannel { Effects, Music };

/// How one voice plays, set from its source every frame.
struct VoiceControl {
    float gain = 1.0f;  ///< 0..1: volume, distance and mute; the channel's volume comes on top
    float pitch = 1.0f; ///< playback rate; for an engine, revs over idle revs
    bool loop = false;
    bool advancing = false; ///< false holds the voice where it is (paused)
    float pan = 0.0f;       ///< -1 left .. 1 right
    float load = 0.0f;      ///< 0..1, an engine's throttle
    AudioChannel channel = AudioChannel::Effects;
    int priority = 0; ///< higher keeps its place when more voices play than are mixed
};

/// Mixes voices of the generated clips and engines into interleaved float frames, through a
/// limiter that keeps the master under full scale.
///
/// Two sides: the control side (AddVoice … SetChannelVolume, queries) belongs to one thread, the
/// game's; `Mix` to one other, the audio callback. They share only a lock-free ring of commands
/// and a few atomics; `Mix` never allocates, locks or waits. Used from one thread (tests, the
/// recording tool) the commands simply take effect at the next `Mix`.
class AudioMixer {
public:
    static constexpr float kMaxPitch = 4.0f; ///< pitch is clamped to 0..4
    static constexpr int kVoiceSlots = 64;   ///< voices that can exist at once
    static constexpr int kMixedVoices = 32;  ///< voices heard at once; the rest run on silently
    /// Pieces of music made live at once (one playing, one fading out, and room for a switch);
    /// a voice beyond them stays silent.
    static constexpr int kMusicVoices = 4;

    /// Renders every clip of the library at `sampleRate` (about a second and a half).
    explicit AudioMixer(int sampleRate);
    /// Plays the clips of a bank built before, which it shares.
    explicit AudioMixer(std::shared_ptr<const AudioClipBank> bank);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    int SampleRate() const { return m_sampleRate; }

    // Control side.
    /// A new voice of a clip, at its start and held; -1 when there is no such clip or every slot
    /// is taken.
    int AddVoice(std::string_view clip);
    /// Fades the voice out over a few milliseconds and frees its slot. A removed id is ignored.
    void RemoveVoice(int voice);
    void SetControl(int voice, const VoiceControl& control);
    /// Back to the clip's start.
    void Restart(int voice);
    /// A one-shot voice that played to its end (as of the last `Mix`).
    bool IsFinished(int voice) const;
    /// s into the clip as of the last `Mix`.
    double PositionSeconds(int voice) const;
    std::size_t VoiceCount() const;
    /// 0..1 for every voice on the channel, applied smoothly.
    void SetChannelVolume(AudioChannel channel, float volume);
    /// Commands that found the ring full and were dropped (the audio side stalled).
    int DroppedCommands() const { return m_dropped; }

    // Audio side.
    /// Fills `frames` frames of `channels` (1 or 2) interleaved samples.
    void Mix(float* out, int frames, int channels);
    /// The limiter's gain at the end of the last Mix, 0..1 (1: untouched).
    float LimiterGain() const { return m_limiter.Gain(); }
    /// Voices mixed in the last Mix (the rest were silent, held or beyond the limit).
    int MixedVoices() const { return m_lastMixed.load(std::memory_order_relaxed); }

private:
    static constexpr int kBlockFrames = 256;
    static constexpr int kFadeFrames = 240; ///< 5 ms at 48 kHz: stops and restarts don't click

    enum class CommandKind : std::uint8_t { Start, Stop, Control, Restart, ChannelVolume };
    struct Command {
        CommandKind kind = CommandKind::Control;
        int slot = 0;
        std::uint32_t serial = 0; ///< which play of the slot this is about
        int clip = 0;
        VoiceControl control;
    };
    /// Audio side: what a slot is playing.
    struct Voice {
        bool active = false;
        bool stopping = false; ///< fading out, then free
        int clip = 0;
        std::uint32_t serial = 0;
        double position = 0.0; ///< samples into the clip
        bool finished = false;
        bool fresh = true;  ///< takes its gain at once on the first mixed block
        int fadeIn = 0;     ///< frames of fade-in left (after a restart)
        float gainL = 0.0f; ///< applied at the end of the last block
        float gainR = 0.0f;
        bool mixedLast = false;
        VoiceControl control;
        EngineSynthState engine;
        int music = -1; ///< the music state it holds, for a piece of music
    };
    /// Control side: what the game believes a slot holds.
    struct Slot {
        bool used = false;
        std::uint32_t generation = 0; ///< bumped when the slot is taken, part of the id
        std::uint32_t serial = 0;     ///< bumped on every start and restart
    };
    struct Published {
        std::atomic<std::uint32_t> finishedSerial{0};
        std::atomic<double> position{0.0}; ///< s into the clip
    };

    int SlotOf(int voice) const;
    void Post(const Command& command);
    void Apply(const Command& command);
    void SelectVoices();
    void MixBlock(float* stereo, int frames);
    void MixVoice(Voice& voice, float* bus, int frames);
    void Advance(Voice& voice, int frames);
    /// Fills `mono` from a piece made live; returns the frames it filled.
    int MixMusic(Voice& voice, const MusicSynth& synth, double step, float* mono, int frames);
    void AdvanceMusic(Voice& voice, const MusicSynth& synth, double step, int frames);
    /// Takes a free music state for a new voice of a piece, at the piece's start.
    void TakeMusicState(Voice& voice, int slot);
    /// The voice is done: its slot and its music state are free.
    void Deactivate(Voice& voice);
    /// Samples of a clip that one frame of the mix covers at pitch 1.
    double StepOf(const AudioClipBank::Clip& clip) const { return clip.rate / m_sampleRate; }

    std::shared_ptr<const AudioClipBank> m_bank;
    const std::vector<AudioClipBank::Clip>& m_clips;
    int m_sampleRate;

    // Control side.
    std::array<Slot, kVoiceSlots> m_slots{};
    int m_dropped = 0;

    // Shared.
    AudioCommandQueue<Command, 4096> m_commands;
    std::array<Published, kVoiceSlots> m_published{};
    std::atomic<int> m_lastMixed{0};

    // Audio side.
    std::array<Voice, kVoiceSlots> m_voices{};
    std::array<int, kVoiceSlots> m_order{}; ///< slots to mix this call
    int m_orderCount = 0;
    std::array<bool, kVoiceSlots> m_heard{};           ///< chosen for mixing this call
    std::array<float, 2> m_channelVolume{1.0f, 1.0f};  ///< target, per AudioChannel
    std::array<float, 2> m_channelApplied{1.0f, 1.0f}; ///< at the end of the last block
    bool m_mixedAny = false;
    std::array<float, 2 * kBlockFrames> m_effects{};
    std::array<float, 2 * kBlockFrames> m_music{};
    std::array<float, kBlockFrames> m_mono{};
    std::vector<MusicSynthState> m_musicStates;   ///< made with the mixer, so `Mix` never allocates
    std::array<int, kMusicVoices> m_musicOwner{}; ///< slot holding each state, -1 when free
    MasterLimiter m_limiter;
};

} // namespace citybus
