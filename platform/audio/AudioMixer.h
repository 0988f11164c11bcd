#pragma once

#include <string_view>
#include <vector>

namespace citybus {

/// How one voice plays, set from its source every frame.
struct VoiceControl {
    float gain = 1.0f;  ///< 0..1, volume × master, 0 when muted
    float pitch = 1.0f; ///< playback rate
    bool loop = false;
    bool advancing = false; ///< false holds the voice where it is (paused)
};

/// Mixes voices of the generated clips into interleaved float frames. It has no lock of its own:
/// its owner calls it from one thread at a time (the SDL backend holds the device lock).
class AudioMixer {
public:
    static constexpr float kMaxPitch = 4.0f; ///< pitch is clamped to 0..4

    /// Renders every clip of the library at `sampleRate`.
    explicit AudioMixer(int sampleRate);

    int SampleRate() const { return m_sampleRate; }
    /// A new voice of a clip, at its start and held; -1 when there is no such clip.
    int AddVoice(std::string_view clip);
    void RemoveVoice(int voice);
    void SetControl(int voice, const VoiceControl& control);
    /// Back to the clip's start.
    void Restart(int voice);
    /// A one-shot voice that played to its end.
    bool IsFinished(int voice) const;
    double PositionSeconds(int voice) const;
    std::size_t VoiceCount() const { return m_voices.size(); }

    /// Fills `frames` frames of `channels` interleaved samples with the sum of the voices.
    void Mix(float* out, int frames, int channels);

private:
    struct Clip {
        std::string_view name;
        std::vector<float> samples;
    };
    struct Voice {
        int id;
        int clip;
        double position;   // samples into the clip
        float appliedGain; // ramps to the control's gain over one buffer, so mute and volume don't click
        VoiceControl control;
        bool finished;
        bool started; // mixed since its start; a fresh start takes its gain at once
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    void MixVoice(Voice& voice, float* out, int frames, int channels);

    int m_sampleRate;
    std::vector<Clip> m_clips;
    std::vector<Voice> m_voices;
    int m_nextId = 1;
};

} // namespace citybus
