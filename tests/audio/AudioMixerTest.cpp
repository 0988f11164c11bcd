#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace citybus::test {
namespace {

constexpr int kRate = 48000;

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

int UpwardZeroCrossings(const std::vector<float>& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ++crossings;
    return crossings;
}

/// `seconds` of the mix, mono.
std::vector<float> Render(AudioMixer& mixer, float seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    mixer.Mix(out.data(), static_cast<int>(out.size()), 1);
    return out;
}

TEST(AudioClipLibraryTest, EveryClipIsAudibleInRangeAndLoopsWithoutASeam) {
    for (const AudioClipInfo& clip : AudioClipLibrary::All()) {
        SCOPED_TRACE(std::string(clip.name));
        const std::vector<float> samples = AudioClipLibrary::Render(clip.name, kRate);
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(clip.seconds * kRate)));
        EXPECT_GT(Peak(samples), 0.1f);
        EXPECT_LE(Peak(samples), 1.0f);
        if (clip.loops) {
            EXPECT_NEAR(samples.front(), samples.back(), 0.02f) << "a jump at the loop point clicks";
        }
    }
    EXPECT_TRUE(AudioClipLibrary::Render("no-such-clip", kRate).empty());
}

TEST(AudioMixerTest, PitchSetsThePlaybackRateOfTheEngineHum) {
    AudioMixer mixer(kRate);
    const int engine = mixer.AddVoice("engine");
    mixer.SetControl(engine, {1.0f, 1.0f, true, true});
    const int atIdle = UpwardZeroCrossings(Render(mixer, 1.0f));
    mixer.SetControl(engine, {1.0f, 2.0f, true, true});
    const int revved = UpwardZeroCrossings(Render(mixer, 1.0f));
    EXPECT_GT(atIdle, 40);
    EXPECT_NEAR(static_cast<float>(revved) / static_cast<float>(atIdle), 2.0f, 0.1f);
}

TEST(AudioMixerTest, VoiceStates) {
    struct Row {
        const char* what;
        VoiceControl control;
        bool moves;  // the play position advances
        bool sounds; // the output is not silent
    };
    const Row rows[] = {
        {"playing", {1.0f, 1.0f, false, true}, true, true},
        {"paused holds its place", {1.0f, 1.0f, false, false}, false, false},
        {"muted runs on silently", {0.0f, 1.0f, false, true}, true, false},
        {"a negative pitch is taken as 0", {1.0f, -1.0f, false, true}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AudioMixer mixer(kRate);
        const int horn = mixer.AddVoice("horn");
        mixer.SetControl(horn, row.control);
        Render(mixer, 0.01f); // past the horn's silent first sample
        const double before = mixer.PositionSeconds(horn);
        const std::vector<float> out = Render(mixer, 0.1f);
        EXPECT_EQ(mixer.PositionSeconds(horn) > before, row.moves);
        EXPECT_EQ(Peak(out) > 0.0f, row.sounds);
    }
}

TEST(AudioMixerTest, OneShotEndsAtItsLengthAndRestartPlaysItAgain) {
    AudioMixer mixer(kRate);
    EXPECT_EQ(mixer.AddVoice("tyres"), -1);
    const int door = mixer.AddVoice("door");
    mixer.SetControl(door, {1.0f, 1.0f, false, true});
    Render(mixer, 1.1f);
    EXPECT_FALSE(mixer.IsFinished(door));
    Render(mixer, 0.2f);
    EXPECT_TRUE(mixer.IsFinished(door));
    EXPECT_EQ(Peak(Render(mixer, 0.1f)), 0.0f);

    mixer.Restart(door);
    EXPECT_FALSE(mixer.IsFinished(door));
    EXPECT_GT(Peak(Render(mixer, 0.1f)), 0.1f);
}

} // namespace
} // namespace citybus::test
