#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cmath>

namespace citybus {

AudioMixer::AudioMixer(int sampleRate) : m_sampleRate(sampleRate) {
    for (const AudioClipInfo& info : AudioClipLibrary::All())
        m_clips.push_back({info.name, AudioClipLibrary::Render(info.name, sampleRate)});
}

AudioMixer::Voice* AudioMixer::Find(int voice) {
    for (Voice& v : m_voices)
        if (v.id == voice) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(int voice) const {
    for (const Voice& v : m_voices)
        if (v.id == voice) return &v;
    return nullptr;
}

int AudioMixer::AddVoice(std::string_view clip) {
    for (std::size_t i = 0; i < m_clips.size(); ++i) {
        if (m_clips[i].name != clip) continue;
        const int id = m_nextId++;
        m_voices.push_back({id, static_cast<int>(i), 0.0, 0.0f, VoiceControl{}, false, false});
        return id;
    }
    return -1;
}

void AudioMixer::RemoveVoice(int voice) {
    std::erase_if(m_voices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::SetControl(int voice, const VoiceControl& control) {
    if (Voice* v = Find(voice)) {
        v->control = control;
        v->control.gain = std::clamp(control.gain, 0.0f, 1.0f);
        v->control.pitch = std::clamp(control.pitch, 0.0f, kMaxPitch);
    }
}

void AudioMixer::Restart(int voice) {
    if (Voice* v = Find(voice)) {
        v->position = 0.0;
        v->finished = false;
        v->started = false;
    }
}

bool AudioMixer::IsFinished(int voice) const {
    const Voice* v = Find(voice);
    return v && v->finished;
}

double AudioMixer::PositionSeconds(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->position / m_sampleRate : 0.0;
}

void AudioMixer::Mix(float* out, int frames, int channels) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    for (Voice& voice : m_voices)
        MixVoice(voice, out, frames, channels);
    for (int i = 0; i < frames * channels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::MixVoice(Voice& voice, float* out, int frames, int channels) {
    const std::vector<float>& samples = m_clips[voice.clip].samples;
    const double length = static_cast<double>(samples.size());
    if (!voice.control.advancing || voice.finished || samples.empty() || frames <= 0) return;
    const float startGain = voice.started ? voice.appliedGain : voice.control.gain;
    voice.started = true;
    const float gainStep = (voice.control.gain - startGain) / static_cast<float>(frames);
    for (int f = 0; f < frames; ++f) {
        const auto index = static_cast<std::size_t>(voice.position);
        const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
        const float next =
            index + 1 < samples.size() ? samples[index + 1] : (voice.control.loop ? samples[0] : 0.0f);
        const float gain = startGain + gainStep * static_cast<float>(f + 1);
        const float value = (samples[index] + (next - samples[index]) * fraction) * gain;
        for (int c = 0; c < channels; ++c)
            out[f * channels + c] += value;
        voice.position += voice.control.pitch;
        if (voice.position >= length) {
            if (!voice.control.loop) {
                voice.finished = true;
                break;
            }
            voice.position = std::fmod(voice.position, length);
        }
    }
    voice.appliedGain = voice.control.gain;
}

} // namespace citybus
