/*
 * Renders sound offline into float buffers and measures it by peak, RMS, dominant frequency or
 * sample-by-sample difference, so no sound device is needed. The tests build up in layers: stored
 * clips and the engine synthesiser, then voices driven directly on an AudioMixer, then scenes
 * whose AudioSources reach a mixer through MixerAudioBackend. All of them share one constant clip
 * bank, while mixers and backends are made afresh so that no voice carries over. A mixer moves on
 * only when it is asked to mix, so the number of frames requested is the clock. Output trails the
 * voices by the limiter's look-ahead, and stops and pauses fade, so many tests mix a stretch away
 * before they measure.
 */
#include "platform/audio/AudioMixer.h"
#include "menu/AudioController.h"
#include "platform/audio/AudioClipBank.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/MixerAudioBackend.h"
#include "state/PrefKeys.h"
#include "tests/support/Spectrum.h"
#include "tests/support/TestApp.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace citybus::test {
namespace {

// The bank and the mix both use this rate, so durations turn directly into frames: 0.1 s is 4800
// frames and one 60 Hz game step is 800.
constexpr int kRate = 48000;

/// One bank for the whole file: rendering the clips takes about a second.
std::shared_ptr<const AudioClipBank> Bank() {
    // Built on the first call and then shared. Each mixer holds the same const bank, so one test
    // cannot alter the clips another one hears.
    static const auto bank = std::make_shared<const AudioClipBank>(kRate);
    return bank;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

/// RMS of one channel of interleaved stereo (0 left, 1 right).
float Rms(const std::vector<float>& stereo, int channel) {
    // The sum is kept in double because a second of audio adds up tens of thousands of small
    // squares. It is divided by the frames, not the floats: left samples 0.5 and 0.5 in a
    // four-float buffer give 0.5 / 2 = 0.25, whose root is 0.5.
    double sum = 0.0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2)
        sum += static_cast<double>(stereo[i]) * stereo[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(stereo.size() / 2)));
}

/// `seconds` of the mix, mono.
std::vector<float> Render(AudioMixer& mixer, float seconds) {
    // Mono, so one float per frame. Calls on the same mixer follow on from each other: Render(0.3)
    // and then Render(0.5) returns the stretch from 0.3 s to 0.8 s.
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    mixer.Mix(out.data(), static_cast<int>(out.size()), 1);
    return out;
}

TEST(AudioClipLibraryTest, EveryClipIsAudibleInRangeAndLoopsWithoutASeam) {
    for (const AudioClipInfo& clip : AudioClipLibrary::All()) {
        SCOPED_TRACE(std::string(clip.name));
        const AudioClipBank::Clip& stored =
            Bank()->Clips()[static_cast<std::size_t>(Bank()->Find(clip.name))];
        if (clip.engine || stored.music) continue; // made live by the mixer, below
        std::vector<float> samples(stored.samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = stored.At(i);
        // The length is counted at the clip's own stored rate, which need not be the mix rate.
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(clip.seconds * stored.rate)));
        EXPECT_GT(Peak(samples), 0.1f);
        EXPECT_LE(Peak(samples), 1.0f);
        if (clip.loops) {
            // When a clip loops, its last sample is followed directly by its first, so these two
            // must nearly agree.
            EXPECT_NEAR(samples.front(), samples.back(), 0.05f) << "a jump at the loop point clicks";
        }
    }
    EXPECT_GE(AudioClipLibrary::Find(AudioClipLibrary::kMenuMusic)->seconds, 60.0f);
    EXPECT_TRUE(AudioClipLibrary::Render("no-such-clip", kRate).empty());
}

/// A piece made whole at its own rate, read at the mix's rate as the mixer reads a clip.
class LiveMusicTest : public ::testing::Test {
protected:
    // Frames by which the output trails the voices. Tests that compare against the piece must
    // either mix this many away first or subtract them from the expected position.
    static constexpr int kLate = 2 * MasterLimiter::kBlock; // the limiter's look-ahead

    // Renders a piece on first use and keeps it, since making it whole is slow compared with
    // reading it. There are two slots, menu music in the first and any other name in the second,
    // so a third piece would wrongly be given the second one's samples.
    static const std::vector<float>& Whole(std::string_view name) {
        static std::vector<float> pieces[2];
        std::vector<float>& piece = pieces[name == AudioClipLibrary::kMenuMusic ? 0 : 1];
        if (piece.empty())
            piece = AudioClipLibrary::Render(name, Bank()->Clips()[Index(name)].music->SampleRate());
        return piece;
    }
    static std::size_t Index(std::string_view name) { return static_cast<std::size_t>(Bank()->Find(name)); }
    /// `frames` of the whole piece from mix frame `from`, looping.
    static std::vector<float> Expected(std::string_view name, std::size_t from, std::size_t frames) {
        const std::vector<float>& whole = Whole(name);
        // Piece samples per mix frame. A piece at 24000 Hz would give 0.5, so mix frame 3 reads
        // position 1.5, halfway between samples 1 and 2.
        const double step = static_cast<double>(Bank()->Clips()[Index(name)].music->SampleRate()) / kRate;
        std::vector<float> out(frames);
        for (std::size_t f = 0; f < frames; ++f) {
            const double at =
                std::fmod(static_cast<double>(from + f) * step, static_cast<double>(whole.size()));
            const auto i = static_cast<std::size_t>(at);
            // The neighbour index wraps too, so the last sample blends into the first across the
            // loop point instead of reading past the end.
            const float a = whole[i], b = whole[(i + 1) % whole.size()];
            out[f] = a + (b - a) * static_cast<float>(at - static_cast<double>(i));
        }
        return out;
    }
    /// The live voice's next `frames`, mono, lined up with the piece (the limiter's delay taken out).
    static std::vector<float> Heard(AudioMixer& mixer, std::size_t frames) {
        // Continues from wherever the mixer stands. The result lines up with the piece only
        // because Play has already mixed the look-ahead away.
        std::vector<float> out(frames);
        mixer.Mix(out.data(), static_cast<int>(frames), 1);
        return out;
    }
    /// The largest difference between what is heard from mix frame `from` on and the piece there.
    static float WorstDifference(const std::vector<float>& heard, std::string_view name, std::size_t from) {
        const std::vector<float> expected = Expected(name, from, heard.size());
        float worst = 0.0f;
        for (std::size_t i = 0; i < heard.size(); ++i)
            worst = std::max(worst, std::abs(heard[i] - expected[i]));
        return worst;
    }
    /// A playing voice of the piece, with the limiter's delay already mixed away.
    static int Play(AudioMixer& mixer, std::string_view name) {
        // The control's values are level, pitch, loop and playing, in that order. After the kLate
        // frames are thrown away, the next frame heard is frame 0 of the piece.
        const int voice = mixer.AddVoice(name);
        VoiceControl control{1.0f, 1.0f, true, true};
        control.channel = AudioChannel::Music;
        mixer.SetControl(voice, control);
        Heard(mixer, kLate);
        return voice;
    }
};

TEST_F(LiveMusicTest, AVoiceSoundsLikeThePieceMadeWholeFromItsStartAndAcrossTheLoop) {
    struct Row {
        std::string_view piece;
        float from;    // s into the first play
        float seconds; // heard
    };
    // The last row is heard from 46.5 s to 50.5 s and so crosses the loop point 1.5 s in.
    const Row rows[] = {
        {AudioClipLibrary::kMenuMusic, 0.0f, 3.0f},   // the first play starts with the end's tails
        {AudioClipLibrary::kDriveMusic, 0.0f, 3.0f},  // the other piece's level
        {AudioClipLibrary::kDriveMusic, 46.5f, 4.0f}, // the loop point, 48 s
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.piece) + " from " + std::to_string(row.from));
        EXPECT_TRUE(Bank()->Clips()[Index(row.piece)].samples.empty()) << "the piece is not kept";
        AudioMixer mixer(Bank());
        Play(mixer, row.piece);
        const auto from = static_cast<std::size_t>(row.from * kRate);
        if (from > 0) Heard(mixer, from);
        const std::vector<float> heard = Heard(mixer, static_cast<std::size_t>(row.seconds * kRate));
        // Nearly sample for sample: a wrong level, a click or a gap at the loop point or a missing
        // note is far larger.
        EXPECT_LT(WorstDifference(heard, row.piece, from), 1e-3f);
        // The compared stretch must hold real sound; two matching silences would pass the
        // difference check.
        EXPECT_GT(Peak(heard), 0.2f);
    }
}

TEST_F(LiveMusicTest, RestartPauseAndAnUnheardVoiceKeepTheirPlaceInThePiece) {
    const std::string_view piece = AudioClipLibrary::kDriveMusic;
    const std::size_t second = kRate;
    {
        SCOPED_TRACE("restart");
        AudioMixer mixer(Bank());
        const int voice = Play(mixer, piece);
        Heard(mixer, second);
        mixer.Restart(voice);
        // 4800 frames. The voice then stands at 0.1 s, but the output is still kLate frames behind
        // it, which is why the comparison starts at after - kLate.
        const std::size_t after = second / 10; // past the new start's short fade-in
        Heard(mixer, after);
        EXPECT_NEAR(mixer.PositionSeconds(voice), 0.1, 1e-3);
        EXPECT_LT(WorstDifference(Heard(mixer, second), piece, after - kLate), 1e-3f);
    }
    {
        SCOPED_TRACE("paused holds its place");
        AudioMixer mixer(Bank());
        const int voice = Play(mixer, piece);
        Heard(mixer, second);
        VoiceControl held{1.0f, 1.0f, true, false};
        held.channel = AudioChannel::Music;
        mixer.SetControl(voice, held);
        // This second takes in the fade-out and whatever the limiter still holds. Only after it
        // can the output be exactly zero and the position be compared for equality.
        Heard(mixer, second);
        const double at = mixer.PositionSeconds(voice);
        EXPECT_EQ(Peak(Heard(mixer, second)), 0.0f);
        EXPECT_EQ(mixer.PositionSeconds(voice), at);
    }
    {
        SCOPED_TRACE("unheard, it runs on");
        AudioMixer mixer(Bank());
        const int voice = Play(mixer, piece);
        // More important voices take every mixed place for a second (quiet: the limiter stays out).
        std::vector<int> others;
        // Fills each mixed place with a voice of priority 10, which pushes the music out of the
        // mix without pausing it.
        for (int i = 0; i < AudioMixer::kMixedVoices; ++i) {
            others.push_back(mixer.AddVoice(AudioClipLibrary::kWind));
            VoiceControl control{0.01f, 1.0f, true, true};
            control.priority = 10;
            mixer.SetControl(others.back(), control);
        }
        Heard(mixer, second);
        EXPECT_EQ(mixer.MixedVoices(), AudioMixer::kMixedVoices);
        // The voice has run through the kLate frames mixed by Play and then one more second,
        // though nothing of that second was heard.
        EXPECT_NEAR(mixer.PositionSeconds(voice), 1.0 + static_cast<double>(kLate) / kRate, 1e-3);
        for (int other : others)
            mixer.RemoveVoice(other);
        Heard(mixer, second / 10); // the others fade out
        Heard(mixer, second / 10); // and the piece fades back in
        // Since Play, 48000 + 2 * 4800 = 57600 frames have been mixed. Play's own kLate frames
        // cancel the limiter's delay, so the music must come back at piece frame 57600, as if it
        // had never left the mix.
        EXPECT_LT(WorstDifference(Heard(mixer, second), piece, second + second / 5), 1e-3f);
    }
}

// Position and loudness are checked apart because they are independent: a muted voice keeps moving
// through its clip, while a paused one, or one at pitch 0, stays where it is.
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
        AudioMixer mixer(Bank());
        const int horn = mixer.AddVoice("horn");
        mixer.SetControl(horn, row.control);
        Render(mixer, 0.05f); // past the horn's quiet start and the limiter's look-ahead
        const double before = mixer.PositionSeconds(horn);
        const std::vector<float> out = Render(mixer, 0.1f);
        EXPECT_EQ(mixer.PositionSeconds(horn) > before, row.moves);
        EXPECT_EQ(Peak(out) > 0.0f, row.sounds);
    }
}

TEST(AudioMixerTest, PausingOrStoppingFadesOutInsteadOfClicking) {
    // The largest jump between neighbouring samples stands for a click. A voice cut off at once
    // would jump from its current level straight to zero, while a fade stays about as smooth as
    // the horn's own wave.
    auto largestStep = [](const std::vector<float>& samples) {
        float step = 0.0f;
        for (std::size_t i = 1; i < samples.size(); ++i)
            step = std::max(step, std::abs(samples[i] - samples[i - 1]));
        return step;
    };
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed" : "paused");
        AudioMixer mixer(Bank());
        const int voice = mixer.AddVoice(AudioClipLibrary::kHorn);
        mixer.SetControl(voice, {1.0f, 1.0f, true, true});
        std::vector<float> playing = Render(mixer, 0.3f);
        // Drops the first 4800 samples and leaves 0.2 s of steady horn as the yardstick. The
        // quieter swell is no fair measure of its normal steps.
        playing.erase(playing.begin(), playing.begin() + kRate / 10); // past the horn's swell
        if (remove)
            mixer.RemoveVoice(voice);
        else
            mixer.SetControl(voice, {1.0f, 1.0f, true, false});
        const std::vector<float> after = Render(mixer, 0.1f);
        EXPECT_LE(largestStep(after), largestStep(playing) * 1.1f);
        // The last 2400 of the 4800 samples must be silent, so the fade and the limiter's delay
        // together have to fit into 0.05 s.
        EXPECT_EQ(Peak({after.end() - kRate / 20, after.end()}), 0.0f);
    }
}

TEST(AudioMixerTest, OneShotEndsAtItsLengthAndRestartPlaysItAgain) {
    AudioMixer mixer(Bank());
    EXPECT_EQ(mixer.AddVoice("tyres"), -1);
    const int door = mixer.AddVoice("door");
    mixer.SetControl(door, {1.0f, 1.0f, false, true});
    // The two renders bracket the clip's length: the door is still playing at 1.1 s and has ended
    // by 1.3 s.
    Render(mixer, 1.1f);
    EXPECT_FALSE(mixer.IsFinished(door));
    Render(mixer, 0.2f);
    EXPECT_TRUE(mixer.IsFinished(door));
    Render(mixer, 0.01f); // the limiter's short delay
    EXPECT_EQ(Peak(Render(mixer, 0.1f)), 0.0f);

    // Restart alone is enough to clear the finished state and sound again; the control set earlier
    // still applies.
    mixer.Restart(door);
    EXPECT_FALSE(mixer.IsFinished(door));
    EXPECT_GT(Peak(Render(mixer, 0.1f)), 0.1f);
}

TEST(AudioMixerTest, EnginePitchFollowsRevs) {
    // The firing frequency of the six-cylinder diesel: idle revs / 60 × 3, doubling with the revs.
    auto firing = [](float pitch) {
        AudioMixer mixer(Bank());
        const int engine = mixer.AddVoice(AudioClipLibrary::kEngine);
        mixer.SetControl(engine, {1.0f, pitch, true, true});
        Render(mixer, 0.3f); // glide to the revs
        // The search range of 15 to 100 Hz holds both expected tones: 32.5 Hz at idle, which by
        // the formula above is 650 revs a minute, and 65 Hz at pitch 2. Each call uses a new
        // mixer, so the glide of one cannot leak into the other.
        return DominantHz(Render(mixer, 0.5f), kRate, 15.0f, 100.0f);
    };
    const float idle = firing(1.0f);
    EXPECT_NEAR(idle, 32.5f, 2.0f);
    EXPECT_NEAR(firing(2.0f) / idle, 2.0f, 0.1f);
}

// The synthesiser keeps its progress in the state passed to it, so rendering in pieces must carry
// everything from one call to the next. Two copies of one settled state start out identical, and
// any difference can come only from the cuts.
TEST(EngineSynthTest, TheSoundDoesNotDependOnHowTheBuffersAreCut) {
    const EngineSynth& synth =
        *Bank()->Clips()[static_cast<std::size_t>(Bank()->Find(AudioClipLibrary::kEngine))].engine;
    EngineSynthState settled;
    std::vector<float> warm(kRate);
    synth.Render(settled, 1.5f, 0.4f, warm.data(), kRate); // at its revs: the glide is done
    EngineSynthState whole = settled;
    EngineSynthState pieces = settled;
    std::vector<float> a(9000, 0.0f), b(9000, 0.0f);
    synth.Render(whole, 1.5f, 0.4f, a.data(), 9000);
    const int cuts[] = {1, 37, 256, 3, 999, 2, 511};
    int at = 0;
    for (int i = 0; at < 9000; ++i) {
        // The seven cuts add up to 1809 samples. Four full rounds make 7236, and in the fifth the
        // last cut is shortened from 511 to 466 so that the total stops at exactly 9000.
        const int n = std::min(cuts[i % 7], 9000 - at);
        synth.Render(pieces, 1.5f, 0.4f, b.data() + at, n);
        at += n;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1e-4f) << "sample " << i;
}

TEST(AudioMixerTest, ThirtyTwoVoicesAtFullLevelNeverPassFullScale) {
    AudioMixer mixer(Bank());
    const std::string_view clips[] = {AudioClipLibrary::kHorn, AudioClipLibrary::kThud,
                                      AudioClipLibrary::kEngine, AudioClipLibrary::kAirBrake,
                                      AudioClipLibrary::kReverseBeeper};
    for (int i = 0; i < 40; ++i) { // more than are mixed: the limit holds too
        const int voice = mixer.AddVoice(clips[i % 5]);
        VoiceControl control{1.0f, 1.0f, true, true};
        control.load = 1.0f;
        // Sides alternate while the clips repeat every five voices, so each clip turns up on both
        // sides: the horn is on the left at 0 and on the right at 5.
        control.pan = i % 2 == 0 ? -1.0f : 1.0f;
        mixer.SetControl(voice, control);
    }
    std::vector<float> out(2 * kRate);
    mixer.Mix(out.data(), kRate, 2);
    EXPECT_EQ(mixer.MixedVoices(), AudioMixer::kMixedVoices);
    EXPECT_LE(Peak(out), 1.0f);
    // The limiter's own ceiling is checked as well as full scale, with a small allowance for float
    // rounding.
    EXPECT_LE(Peak(out), MasterLimiter::kCeiling + 1e-6f);
    // A gain under 0.5 shows that the limiter was really at work; without it the peak checks could
    // pass on a mix that was never too loud.
    EXPECT_LT(mixer.LimiterGain(), 0.5f) << "the voices add far past full scale before the limiter";
    EXPECT_GT(Rms(out, 0), 0.2f) << "limited, not silenced";
}

TEST(AudioMixerTest, HigherPriorityKeepsItsVoiceWhenTooManyPlay) {
    AudioMixer mixer(Bank());
    for (int i = 0; i < AudioMixer::kMixedVoices; ++i) {
        const int voice = mixer.AddVoice(AudioClipLibrary::kReverseBeeper);
        VoiceControl control{1.0f, 1.0f, true, true};
        control.priority = 10;
        mixer.SetControl(voice, control);
    }
    // One voice more than can be mixed, so one has to give way. The horn has a fifth of the
    // beepers' level but the higher priority, so choosing by loudness would drop it.
    const int horn = mixer.AddVoice(AudioClipLibrary::kHorn);
    VoiceControl control{0.2f, 1.0f, false, true};
    control.priority = 90; // quiet, but it matters
    mixer.SetControl(horn, control);
    Render(mixer, 0.1f);
    EXPECT_EQ(mixer.MixedVoices(), AudioMixer::kMixedVoices);
    EXPECT_GT(mixer.PositionSeconds(horn), 0.09);
    // Heard: the mix differs from the same beepers alone.
    AudioMixer alone(Bank());
    for (int i = 0; i < AudioMixer::kMixedVoices; ++i)
        alone.SetControl(alone.AddVoice(AudioClipLibrary::kReverseBeeper), {1.0f, 1.0f, true, true});
    EXPECT_NE(Render(mixer, 0.1f), Render(alone, 0.1f));
}

/// A scene with a camera as the listener, heard through the mixer.
class SpatialAudioTest : public TestApp {
protected:
    void SetUp() override {
        BuildEmpty();
        // At the origin looking along +Z: +X is to the right.
        AudioListener::SetListener(app, glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        audio = std::make_unique<MixerAudioBackend>(app.GetLog(), Bank());
    }
    // A steady loop, so every half second holds as much of it.
    AudioSource& Source(const glm::vec3& at, std::string_view clip = AudioClipLibrary::kTyreSqueal) {
        // Volume falls off between 2 m and 100 m unless a test changes those limits. The caller
        // gets a reference to a source that is already playing and may move or stop it between
        // calls to Hear.
        GameObject& object = Spawn("Sound");
        object.GetTransform().SetPosition(at);
        AudioSource& source = object.AddComponent<AudioSource>();
        source.clip = std::string(clip);
        source.loop = true;
        source.spatial = true;
        source.minDistance = 2.0f;
        source.maxDistance = 100.0f;
        source.Play();
        return source;
    }
    /// One frame, then half a second of stereo.
    std::vector<float> Hear() {
        // The order matters: the scene step settles the sources, Update hands their state to the
        // mixer, and only then is sound mixed. The buffer's 48000 floats are 24000 stereo frames,
        // which is half a second.
        StepFrames(1);
        audio->Update(app);
        std::vector<float> out(kRate);
        audio->Mixer().Mix(out.data(), kRate / 2, 2);
        return out;
    }
    std::unique_ptr<MixerAudioBackend> audio;
};

TEST_F(SpatialAudioTest, ASoundOnTheLeftIsLouderLeftAndQuieterFartherAway) {
    AudioSource& sound = Source({-5.0f, 0.0f, 0.0f});
    const std::vector<float> near = Hear();
    EXPECT_GT(Rms(near, 0), 2.0f * Rms(near, 1));
    EXPECT_GT(Rms(near, 1), 0.0f) << "the far ear still hears a little";

    sound.GetTransform().SetPosition({-20.0f, 0.0f, 0.0f});
    const std::vector<float> far = Hear();
    EXPECT_LT(Rms(far, 0), 0.5f * Rms(near, 0));
    EXPECT_GT(Rms(far, 0), Rms(far, 1));

    sound.GetTransform().SetPosition({-150.0f, 0.0f, 0.0f}); // beyond its range
    // The result is thrown away because it still contains the fade; the next half second must be
    // completely silent.
    Hear();                                                  // fades out over the first buffer
    EXPECT_EQ(Peak(Hear()), 0.0f);

    // Back in range, the source is heard again without another call to Play.
    sound.GetTransform().SetPosition({5.0f, 0.0f, 0.0f}); // to the right now
    const std::vector<float> right = Hear();
    EXPECT_GT(Rms(right, 1), 2.0f * Rms(right, 0));
}

TEST_F(SpatialAudioTest, APassingCarIsHeardPassing) {
    AudioSource& car = Source({-40.0f, 0.0f, 6.0f}, AudioClipLibrary::kCarEngine);
    car.pitch = 2.0f;
    car.maxDistance = 90.0f;
    struct Heard {
        float x, left, right;
    };
    std::vector<Heard> heard;
    std::vector<float> frame(2 * kRate / 60);
    std::vector<float> window;
    // 320 steps at 60 a second are 5.33 s, which at 15 m/s takes the car from x = -40 to 39.75. It
    // passes 6 m in front of the listener.
    for (int f = 0; f < 320; ++f) { // 15 m/s across, 80 m
        car.GetTransform().SetPosition({-40.0f + 15.0f * static_cast<float>(f) / 60.0f, 0.0f, 6.0f});
        StepFrames(1);
        audio->Update(app);
        audio->Mixer().Mix(frame.data(), kRate / 60, 2);
        window.insert(window.end(), frame.begin(), frame.end());
        // Twenty steps make a window of a third of a second, or 5 m of road, giving 16
        // measurements. Each is filed under the car's position at the window's end: -35.25 first,
        // and -0.25 for the one nearest the middle.
        if (f % 20 == 19) {
            heard.push_back({car.GetTransform().GetPosition().x, Rms(window, 0), Rms(window, 1)});
            window.clear();
        }
    }
    const Heard& start = heard.front();
    const Heard& end = heard.back();
    const auto loudest = std::max_element(heard.begin(), heard.end(), [](const Heard& a, const Heard& b) {
        return a.left + a.right < b.left + b.right;
    });
    EXPECT_GT(start.left, 1.5f * start.right) << "coming from the left";
    EXPECT_GT(end.right, 1.5f * end.left) << "going away to the right";
    // With windows 5 m apart, the tolerance accepts the four around the listener, from -5.25 to
    // 9.75.
    EXPECT_NEAR(loudest->x, 0.0f, 10.0f) << "loudest as it passes";
    EXPECT_GT(loudest->left + loudest->right, 3.0f * (start.left + start.right));
}

TEST_F(SpatialAudioTest, OnlyPlayingSourcesTakeAVoice) {
    // Three times as many sources as there are voice slots, none of them told to play. If idle
    // sources took slots, the playing one could be crowded out and the log would carry the warning
    // looked for below.
    for (int i = 0; i < 3 * AudioMixer::kVoiceSlots; ++i) { // idle sources, as a big map carries
        AudioSource& idle = Spawn("Idle").AddComponent<AudioSource>();
        idle.clip = std::string(AudioClipLibrary::kChime);
    }
    AudioSource& sound = Source({0.0f, 0.0f, 3.0f});
    EXPECT_GT(Peak(Hear()), 0.05f);
    EXPECT_EQ(audio->Mixer().VoiceCount(), 1u);
    EXPECT_EQ(app.GetLog().CountStartingWith("audio: more than"), 0);
    sound.Stop();
    // The voice is given up only after its fade, so one buffer has to pass before the count is
    // checked.
    Hear(); // fades out
    EXPECT_EQ(audio->Mixer().VoiceCount(), 0u);
    EXPECT_EQ(Peak(Hear()), 0.0f);
}

TEST_F(SpatialAudioTest, ASoundThatIsNotPlacedPlaysCentredWhereverItIs) {
    // A placed source this far to the left would be clearly uneven and faint. Equal channels at a
    // good level show that both direction and distance are ignored.
    AudioSource& sound = Source({-40.0f, 0.0f, 0.0f});
    sound.spatial = false;
    const std::vector<float> out = Hear();
    EXPECT_NEAR(Rms(out, 0), Rms(out, 1), 1e-6f);
    EXPECT_GT(Rms(out, 0), 0.1f);
}

/// The menu's two switches, applied by the AudioController, heard through the mixer.
class AudioSwitchesTest : public TestApp {
protected:
    /// One second of the mix with the given sources present and the switches set.
    std::vector<float> Hear(bool withMusic, bool withEffect, int musicSwitch, int soundSwitch) {
        // Each call starts over with a new scene and a new backend, and the switches are stored
        // before the scene is built. Runs with the same audible sources therefore match sample for
        // sample, which the tests below rely on.
        app.CloseScene();
        app.GetPrefs().SetInt(keys::kIsMusicAudio, musicSwitch);
        app.GetPrefs().SetInt(keys::kIsSoundAudio, soundSwitch);
        Build([&](Scene& s) {
            AudioController& controller = s.CreateObject("Audio").AddComponent<AudioController>();
            if (withMusic) {
                AudioSource& music = s.CreateObject("Music").AddComponent<AudioSource>();
                music.clip = std::string(AudioClipLibrary::kMenuMusic);
                music.music = true;
                music.loop = music.playOnAwake = true;
                // Only the music is handed to the controller. The beeper has to follow the sound
                // switch without being named to it.
                controller.BackGroundMusic = &music;
            }
            if (withEffect) {
                AudioSource& beeper = s.CreateObject("Beeper").AddComponent<AudioSource>();
                beeper.clip = std::string(AudioClipLibrary::kReverseBeeper);
                beeper.loop = beeper.playOnAwake = true;
            }
        });
        MixerAudioBackend audio(app.GetLog(), Bank());
        std::vector<float> out;
        std::vector<float> frame(2 * kRate / 60);
        for (int f = 0; f < 60; ++f) {
            StepFrames(1);
            audio.Update(app);
            audio.Mixer().Mix(frame.data(), kRate / 60, 2);
            out.insert(out.end(), frame.begin(), frame.end());
        }
        return out;
    }
};

TEST_F(AudioSwitchesTest, MusicAndSoundSwitchesMuteExactlyTheirOwnSources) {
    const std::vector<float> musicAlone = Hear(true, false, 1, 1);
    const std::vector<float> effectAlone = Hear(false, true, 1, 1);
    // Both sources must be audible alone, or the exact comparisons that follow would only match
    // silence with silence.
    ASSERT_GT(Peak(musicAlone), 0.05f);
    ASSERT_GT(Peak(effectAlone), 0.05f);
    // The muted beeper is still in the scene and must add nothing at all, so the vectors are
    // compared for equality and not within a tolerance.
    EXPECT_EQ(Hear(true, true, 1, 0), musicAlone) << "sound off leaves exactly the music";
    EXPECT_EQ(Hear(true, true, 0, 1), effectAlone) << "music off leaves exactly the sounds";
    EXPECT_EQ(Peak(Hear(true, true, 0, 0)), 0.0f);
    const std::vector<float> both = Hear(true, true, 1, 1);
    EXPECT_NE(both, musicAlone);
    EXPECT_NE(both, effectAlone);
}

TEST_F(AudioSwitchesTest, VolumesScaleTheirChannelAndNeverUnmute) {
    const float full = Rms(Hear(true, false, 1, 1), 0);
    // The volumes are set on the application before Hear rebuilds the scene, so the test also
    // needs them to outlast a scene change.
    AudioListener::SetMusicVolume(app, 0.5f);
    AudioListener::SetEffectsVolume(app, 0.0f);
    const float half = Rms(Hear(true, false, 1, 1), 0);
    // Comparing against the full-volume run removes the piece's own level. Effects are at 0 during
    // the second run, which shows that the two channels are scaled separately.
    EXPECT_NEAR(half / full, 0.5f, 0.05f);
    EXPECT_EQ(Peak(Hear(false, true, 1, 1)), 0.0f) << "effects at volume 0";
    AudioListener::SetMusicVolume(app, 1.0f);
    EXPECT_EQ(Peak(Hear(true, false, 0, 1)), 0.0f) << "a full volume does not undo the switch";
    AudioListener::SetEffectsVolume(app, 7.0f); // clamped
    EXPECT_EQ(AudioListener::EffectsVolume(app), 1.0f);
}

} // namespace
} // namespace citybus::test
