// Writes what a player would hear, without a sound card: the autopilot plays the game headless
// while the real mixer renders every frame's sound into a WAV file, much faster than real time.
//
//   sound_recorder OUT.wav [--seconds S] [--from-menu] [--country N] [--bus N] [--route N] [--sources]
//   sound_recorder --clips DIR      every generated clip as its own WAV, with level figures
//
// It prints the level of each second (peak, RMS, brightness) so a recording can be judged by
// numbers as well as by ear.

#include "app/Autopilot.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/render/Camera.h"
#include "scenes/GameContent.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace citybus {
namespace {

// A multiple of 60, so one game frame is exactly 800 samples per channel and the sound does not
// drift against the game's steps.
constexpr int kRate = 48000;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Writes the low byte first, as WAV requires, whatever the host's byte order: 0x1234 goes out as
// 0x34, 0x12.
void Put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8));
}
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

/// 16-bit PCM, `channels` interleaved.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int channels) {
    // Binary mode keeps the stream from translating sample bytes that happen to equal a newline.
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of
    // data header, then the samples.
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    // Format 1 is plain PCM; the 16 before it is the length of the format chunk's body.
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, kRate);
    // Bytes per second, then bytes per frame over all channels: 192000 and 4 for stereo.
    Put32(out, static_cast<std::uint32_t>(kRate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (float s : samples) {
        // Clamping first keeps a mix louder than full scale from overflowing 16 bits; 1.0 becomes
        // 32767 and -1.0 becomes -32767.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(out, static_cast<std::uint16_t>(v));
    }
    return static_cast<bool>(out);
}

struct Levels {
    float peak = 0.0f;
    float rms = 0.0f;
    float brightness = 0.0f; ///< Hz: zero crossings of the mono signal, a rough measure of how bright it is
    float balance = 0.0f;    ///< -1 all left .. 1 all right
    float lowHz = 0.0f;      ///< the strongest frequency from 20 to 150 Hz: an engine's firing, mostly
};

/// Strongest frequency in 20..150 Hz, by Goertzel over the signal averaged down to 4 kHz.
float StrongestLow(const std::vector<float>& mono) {
    // Averaging groups of 12 samples takes 48000 Hz to 4000 Hz, which still carries 150 Hz easily
    // and cuts the work of the frequency loop by twelve.
    constexpr int kDown = 12;
    constexpr float kRateDown = static_cast<float>(kRate) / kDown;
    std::vector<float> down;
    // A tail shorter than 12 samples is dropped.
    for (std::size_t i = 0; i + kDown <= mono.size(); i += kDown) {
        float sum = 0.0f;
        for (int k = 0; k < kDown; ++k)
            sum += mono[i + static_cast<std::size_t>(k)];
        down.push_back(sum / kDown);
    }
    float best = 0.0f;
    // Starts below zero so that the first frequency is taken even at zero power; input too short
    // to fill one group therefore yields 20 Hz.
    double bestPower = -1.0;
    // Steps of 0.5 are exact in a float, so the sweep reaches 150 itself. Each frequency runs over
    // the whole signal again.
    for (float hz = 20.0f; hz <= 150.0f; hz += 0.5f) {
        const double coeff = 2.0 * std::cos(2.0 * 3.14159265358979 * hz / kRateDown);
        double s1 = 0.0, s2 = 0.0;
        for (float x : down) {
            const double v = x + coeff * s1 - s2;
            s2 = s1;
            s1 = v;
        }
        // The squared magnitude at this frequency follows from the last two filter states alone,
        // with no complex arithmetic; it is enough for comparing frequencies.
        const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = hz;
        }
    }
    return best;
}

// Takes one or two interleaved channels despite the parameter's name. `frames` counts samples per
// channel, not floats in the buffer.
Levels Measure(const float* stereo, std::size_t frames, int channels) {
    Levels l;
    double sum = 0.0, left = 0.0, right = 0.0;
    int crossings = 0;
    float last = 0.0f;
    std::vector<float> mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        const float a = stereo[f * static_cast<std::size_t>(channels)];
        // A mono signal stands in for both sides, which leaves its balance at 0.
        const float b = channels == 2 ? stereo[f * 2 + 1] : a;
        const float m = 0.5f * (a + b);
        mono[f] = m;
        l.peak = std::max({l.peak, std::abs(a), std::abs(b)});
        sum += m * m;
        left += a * a;
        right += b * b;
        // Zero counts as positive, so silence adds no crossings.
        if ((last < 0.0f) != (m < 0.0f)) ++crossings;
        last = m;
    }
    l.rms = static_cast<float>(std::sqrt(sum / std::max<std::size_t>(frames, 1)));
    // A tone crosses zero twice per cycle, hence the half: 200 crossings within 48000 frames give
    // 100 Hz. The lower bound of 1 avoids dividing by zero on an empty block.
    l.brightness =
        static_cast<float>(crossings) * 0.5f * kRate / static_cast<float>(std::max<std::size_t>(frames, 1));
    l.balance = left + right > 0.0 ? static_cast<float>((right - left) / (left + right)) : 0.0f;
    // Silence reports 0 here, where the search would have answered with its lowest frequency.
    l.lowHz = l.peak > 0.0f ? StrongestLow(mono) : 0.0f;
    return l;
}

// Stops at the first file that cannot be written and returns 1; the files before it stay.
int WriteClips(const std::string& dir) {
    std::printf("%-16s %8s %8s %8s %10s\n", "clip", "seconds", "peak", "rms", "render ms");
    for (const AudioClipInfo& info : AudioClipLibrary::All()) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<float> samples = AudioClipLibrary::Render(info.name, kRate);
        // Taken before the engine sweep below, so the last column covers the clip library's
        // rendering and not the mixer's.
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (info.engine) {
            // An engine has no clip: record it sweeping from idle to 2000 rpm and back, light then heavy.
            AudioMixer mixer(kRate);
            // One voice serves the whole sweep; each step changes its controls rather than
            // starting a new one.
            const int voice = mixer.AddVoice(info.name);
            // A tenth of a second per block, so the 80 steps add 8 seconds.
            std::vector<float> block(kRate / 10);
            for (int step = 0; step < 80; ++step) {
                // Rises from 0 at step 0 to 1 at step 40, then falls to 1/40 at step 79. The pitch
                // below thus goes from 1 up to 3 and back to 1.05, with load 0.9 on the way up and
                // 0.1 on the way down.
                const float sweep =
                    step < 40 ? static_cast<float>(step) / 40.0f : static_cast<float>(80 - step) / 40.0f;
                VoiceControl control;
                control.advancing = true;
                control.loop = true;
                control.pitch = 1.0f + 2.0f * sweep;
                control.load = step < 40 ? 0.9f : 0.1f;
                mixer.SetControl(voice, control);
                mixer.Mix(block.data(), static_cast<int>(block.size()), 1);
                samples.insert(samples.end(), block.begin(), block.end());
            }
        }
        const Levels l = Measure(samples.data(), samples.size(), 1);
        std::printf("%-16s %8.2f %8.3f %8.3f %10.1f\n", std::string(info.name).c_str(),
                    static_cast<double>(samples.size()) / kRate, static_cast<double>(l.peak),
                    static_cast<double>(l.rms), ms);
        if (!WriteWav(dir + "/" + std::string(info.name) + ".wav", samples, 1)) {
            std::cerr << "sound_recorder: cannot write into " << dir << "\n";
            return 1;
        }
    }
    return 0;
}

/// The sources being heard now, loudest first, as "path clip level".
void ListSources(Application& app, double at) {
    std::printf("-- at %.0f s:\n", at);
    // Cameras are listed whether enabled or not, with the flag printed beside each.
    for (Camera* camera : app.GetScene().FindObjectsOfType<Camera>())
        std::printf("   camera %s enabled %d ortho %d\n", camera->GetGameObject().Path().c_str(),
                    camera->IsEnabled(), camera->orthographic);
    for (AudioSource* source : app.GetScene().FindObjectsOfType<AudioSource>()) {
        if (!AudioBackend::IsAudible(*source, AudioListener::IsPaused(app)) || source->volume <= 0.0f)
            continue;
        std::printf("   %-40s %-14s volume %.2f pitch %.2f\n", source->GetGameObject().Path().c_str(),
                    source->clip.c_str(), static_cast<double>(source->volume),
                    static_cast<double>(source->pitch));
    }
}

// Runs the game frame by frame, keeps the stereo sound in memory, then prints its levels and
// writes the file. Returns 2 for bad content and 1 when the menu does not load or the file cannot
// be written.
int Record(const std::string& path, float seconds, bool fromMenu, Autopilot::Plan plan, bool list) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    if (!content) {
        std::cerr << "sound_recorder: bad content: " << error << "\n";
        return 2;
    }
    Application app(ApplicationOptions{1, false, false});
    RegisterGameScenes(app.GetSceneManager(), *content);
    if (!app.LoadScene("MainMenu")) return 1;
    Autopilot autopilot(app, *content, plan);
    MixerAudioBackend audio(app.GetLog(), kRate);

    std::vector<float> recording;
    // One game frame of stereo: 800 samples for each side, 1600 floats.
    std::vector<float> frame(static_cast<std::size_t>(kRate / 60) * 2);
    const auto started = std::chrono::steady_clock::now();
    double mixSeconds = 0.0;
    // Counted in floats, both channels together: 60 seconds are 5,760,000. Whole frames are
    // appended, so a recording may run slightly past the wanted length.
    const std::size_t wanted = static_cast<std::size_t>(seconds * kRate) * 2;
    // The cap of 108000 frames is 30 minutes of game time, which ends the loop even if the drive
    // never starts and nothing is recorded.
    for (int f = 0; f < 60 * 60 * 30 && recording.size() < wanted && !app.IsQuitRequested(); ++f) {
        // The order matters: the autopilot acts before the step, and the audio is updated from the
        // scene after it, so the mix belongs to the frame just played.
        autopilot.BeforeFrame();
        app.Step(kFrameSeconds);
        audio.Update(app);
        const bool recordingNow = fromMenu || app.GetScene().GetName() == "GamePlay";
        const auto mixStart = std::chrono::steady_clock::now();
        // Mixed even while nothing is kept, so the mixer advances with the game before the
        // recording begins.
        audio.Mixer().Mix(frame.data(), kRate / 60, 2);
        mixSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - mixStart).count();
        if (recordingNow) {
            // Five seconds are 480000 floats, or 300 frames of 1600, so the remainder falls below
            // one frame's size once every five seconds, beginning with the first recorded frame.
            if (list && recording.size() % (static_cast<std::size_t>(kRate) * 2 * 5) < frame.size())
                ListSources(app, static_cast<double>(recording.size() / 2) / kRate);
            recording.insert(recording.end(), frame.begin(), frame.end());
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double heard = static_cast<double>(recording.size() / 2) / kRate;
    std::printf("second  peak    rms     bright(Hz)  balance  low(Hz)\n");
    for (std::size_t s = 0; s * kRate * 2 < recording.size(); ++s) {
        const std::size_t begin = s * kRate * 2;
        // The last row may cover less than a second: 2.5 s of sound gives a third row measured
        // over 24000 frames.
        const std::size_t frames = std::min<std::size_t>(kRate, (recording.size() - begin) / 2);
        const Levels l = Measure(recording.data() + begin, frames, 2);
        std::printf("%4zu  %6.3f  %6.3f  %8.0f  %+6.2f  %6.1f\n", s, static_cast<double>(l.peak),
                    static_cast<double>(l.rms), static_cast<double>(l.brightness),
                    static_cast<double>(l.balance), static_cast<double>(l.lowHz));
    }
    std::printf("recorded %.1f s of sound in %.2f s (%.0fx real time); mixing took %.3f s\n", heard, wall,
                heard / std::max(wall, 1e-9), mixSeconds);
    if (!WriteWav(path, recording, 2)) {
        std::cerr << "sound_recorder: cannot write " << path << "\n";
        return 1;
    }
    std::printf("wrote %s\n", path.c_str());
    return 0;
}

} // namespace
} // namespace citybus

int main(int argc, char** argv) {
    std::string out;
    std::string clips;
    float seconds = 60.0f;
    bool fromMenu = false;
    bool list = false;
    citybus::Autopilot::Plan plan;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps `i` past the value it returns, so the loop does not read that value as an option.
        // At the end of the arguments it returns an empty string.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--clips")
            clips = next();
        else if (arg == "--seconds")
            seconds = std::stof(next());
        else if (arg == "--sources")
            list = true;
        else if (arg == "--from-menu")
            fromMenu = true;
        else if (arg == "--country")
            plan.country = std::stoi(next());
        else if (arg == "--bus")
            plan.bus = std::stoi(next());
        else if (arg == "--route")
            plan.route = std::stoi(next());
        else if (!arg.empty() && arg[0] != '-')
            out = arg;
        else {
            std::cerr << "usage: sound_recorder OUT.wav [--seconds S] [--from-menu] [--country N] [--bus N] "
                         "[--route N] [--sources] | --clips DIR\n";
            return 2;
        }
    }
    // Clip mode wins over a recording: with a folder given, any output name and drive options are
    // ignored.
    if (!clips.empty()) return citybus::WriteClips(clips);
    if (out.empty()) {
        std::cerr << "sound_recorder: name the WAV file to write\n";
        return 2;
    }
    return citybus::Record(out, seconds, fromMenu, plan, list);
}
