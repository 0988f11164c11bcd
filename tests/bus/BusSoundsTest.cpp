/*
 * Checks the bus's sounds in two ways: by measuring mixed samples for the engine's pitch and the
 * air brake's hiss, and by reading play state and volume from the sources for the starter,
 * stopper, beeper, doors, tyres and thud. The fixture puts both sound components on one bus and
 * points them at the same vehicle controller. Its Step sets the pedals, advances the scene one
 * frame and mixes that frame's block of sound. Tests hang further sources on the components before
 * stepping, and the collision test calls the handler directly with a contact it builds itself.
 */
#include "bus/BusSounds.h"
#include "bus/EngineSound.h"
#include "platform/animation/Animator.h"
#include "platform/animation/DoorGraph.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/physics/Collision.h"
#include "tests/support/Spectrum.h"
#include "tests/vehicle/BusTestScene.h"

#include <cmath>
#include <memory>
#include <vector>

namespace citybus::test {
namespace {

constexpr int kRate = 48000;
// 48000 / 50 gives 960 samples, or 20 ms, so step counts convert to time: 100 steps are 2 s.
constexpr int kFramesPerStep = kRate / 50; // one physics step of sound

/// A bus with its engine and own sounds, heard through the real mixer from a camera beside it.
class BusSoundsTest : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        Bus();
        AudioSource& engine = bus->AddComponent<AudioSource>();
        engine.clip = std::string(AudioClipLibrary::kEngine);
        engine.loop = true;
        sound = &bus->AddComponent<EngineSound>();
        sound->vehicle = controller;
        sound->engine = &engine;
        sounds = &bus->AddComponent<BusSounds>();
        sounds->vehicle = controller;
        // The hiss sits on a child object, so GetComponent<AudioSource>() on the bus itself still
        // finds the engine's source.
        AudioSource& hiss = Spawn("AirBrake", &bus->GetTransform()).AddComponent<AudioSource>();
        hiss.clip = std::string(AudioClipLibrary::kAirBrake);
        sounds->airBrake = &hiss;
        // The mixer and DominantHz must use the same rate, or the measured pitches would be scaled
        // by the ratio of the two.
        audio = std::make_unique<MixerAudioBackend>(app.GetLog(), kRate);
    }
    /// Drives one physics step and mixes its sound (mono); with `engineOnly` the hiss is muted.
    std::vector<float> Step(const VehicleInput& input) {
        // The input has to be set before the frame that uses it and the mixer updated after it, so
        // that the block carries the state this step produced.
        controller->input = input;
        StepFrames(1, kStep);
        audio->Update(app);
        std::vector<float> out(kFramesPerStep);
        audio->Mixer().Mix(out.data(), kFramesPerStep, 1);
        return out;
    }

    EngineSound* sound = nullptr;
    BusSounds* sounds = nullptr;
    std::unique_ptr<MixerAudioBackend> audio;
};

TEST_F(BusSoundsTest, EnginePitchRisesWithRevsAndDropsAtAnUpshift) {
    sounds->airBrake->mute = true;
    controller->KillOrStartEngine();
    for (int i = 0; i < 100; ++i) // started and settled at idle
        Step({});
    // Firing frequency of a six-cylinder four-stroke: revs / 60 × 3.
    auto heard = [&](const VehicleInput& input, int steps) {
        // The blocks are joined before the analysis because one step is too short for low pitches:
        // 20 ms hold less than half a cycle of 20 Hz, while 10 steps hold four.
        std::vector<float> samples;
        for (int i = 0; i < steps; ++i) {
            const std::vector<float> out = Step(input);
            samples.insert(samples.end(), out.begin(), out.end());
        }
        return DominantHz(samples, kRate, 20.0f, 130.0f);
    };
    const float idle = heard({}, 25);
    // Revs / 60 × 3 shortens to revs / 20; 600 rpm, for example, would be heard at 30 Hz.
    EXPECT_NEAR(idle, EngineSound::kIdleRpm / 20.0f, 3.0f);

    const VehicleInput floored{1.0f, 0.0f, 0.0f, false};
    float previous = idle;
    float before = 0.0f;
    float after = 0.0f;
    bool shifted = false;
    bool roseInFirst = false;
    for (int window = 0; window < 60 && !shifted; ++window) {
        // The gear is read before the window and compared after it, so a window that spans the
        // shift is discarded and `previous` keeps the last pitch from before it.
        const int gear = sound->Gear();
        const float hz = heard(floored, 10);
        if (sound->Gear() != gear) {
            // The window held the shift; the next one is wholly in the new gear.
            before = previous;
            after = heard(floored, 10);
            shifted = true;
        } else {
            if (gear == 1 && hz > idle + 5.0f) roseInFirst = true;
            previous = hz;
        }
    }
    // Without a shift `before` and `after` are still 0 and the comparisons below would mean
    // nothing, so the test ends here.
    ASSERT_TRUE(shifted) << "no upshift in 12 s flat out";
    EXPECT_TRUE(roseInFirst) << "pitch stayed at idle while pulling away";
    // In revs, 15 Hz above idle is 300 rpm and the 8 Hz drop is 160 rpm.
    EXPECT_GT(before, idle + 15.0f);
    EXPECT_LT(after, before - 8.0f) << "the upshift did not drop the revs";
    EXPECT_EQ(sound->Gear(), 2);
}

TEST_F(BusSoundsTest, AirBrakesHissOnceWhenTheBusComesToAStop) {
    bus->GetComponent<AudioSource>()->mute = true; // only the hiss is heard
    controller->KillOrStartEngine();
    // Energy of the hiss above the engine's band, per step.
    auto loudSteps = [&](const VehicleInput& input, int steps) {
        // `loud` counts steps over the threshold and `bursts` counts changes from quiet to loud:
        // quiet, loud, loud, quiet, loud gives 3 and 2.
        int loud = 0;
        int bursts = 0;
        bool inBurst = false;
        for (int i = 0; i < steps; ++i) {
            double sum = 0.0;
            for (float s : Step(input))
                sum += static_cast<double>(s) * s;
            // The root mean square over the whole block is compared, so one stray sample does not
            // make a step loud.
            const bool now = std::sqrt(sum / kFramesPerStep) > 0.02;
            loud += now;
            bursts += now && !inBurst;
            inBurst = now;
        }
        return std::pair{loud, bursts};
    };
    EXPECT_EQ(loudSteps({}, 100).first, 0) << "standing from the start is no stop";
    EXPECT_EQ(loudSteps({1.0f, 0.0f, 0.0f, false}, 300).first, 0) << "nothing hisses while driving";
    // The pedal stays down after the stop, so a hiss that started again while holding would show
    // up as a second burst.
    const auto [loud, bursts] = loudSteps({0.0f, 1.0f, 0.0f, false}, 400); // brake to a stop, then hold
    EXPECT_EQ(bursts, 1);
    // The bounds of 20 and 80 steps are 0.4 s and 1.6 s.
    EXPECT_GT(loud, 20) << "the hiss is about a second long";
    EXPECT_LT(loud, 80);
}

TEST_F(BusSoundsTest, StarterOnStartShudderOnStopAndTheBeeperOnlyInReverse) {
    AudioSource& starter = Spawn("Starter", &bus->GetTransform()).AddComponent<AudioSource>();
    starter.clip = std::string(AudioClipLibrary::kStarter);
    AudioSource& stopper = Spawn("Stop", &bus->GetTransform()).AddComponent<AudioSource>();
    stopper.clip = std::string(AudioClipLibrary::kEngineStop);
    AudioSource& beeper = Spawn("Beeper", &bus->GetTransform()).AddComponent<AudioSource>();
    beeper.clip = std::string(AudioClipLibrary::kReverseBeeper);
    beeper.loop = true;
    sound->starter = &starter;
    sound->stopper = &stopper;
    sounds->reverseBeeper = &beeper;

    Step({});
    EXPECT_FALSE(starter.IsPlaying());
    controller->KillOrStartEngine();
    Step({});
    EXPECT_TRUE(starter.IsPlaying());
    for (int i = 0; i < 100; ++i)
        Step({});
    EXPECT_NEAR(sound->Rpm(), EngineSound::kIdleRpm, 20.0f) << "idles when standing";

    EXPECT_FALSE(beeper.IsPlaying());
    Step({0.0f, 1.0f, 0.0f, false}); // the brake pressed anew at a standstill selects reverse
    for (int i = 0; i < 30; ++i)
        Step({0.0f, 1.0f, 0.0f, false});
    ASSERT_EQ(controller->GetDriveDirection(), -1);
    EXPECT_TRUE(beeper.IsPlaying());
    EXPECT_EQ(sound->Gear(), -1);
    // The call toggles the engine, which is running by now, so this one stops it.
    controller->KillOrStartEngine();
    Step({});
    EXPECT_TRUE(stopper.IsPlaying());
    EXPECT_FALSE(beeper.IsPlaying()) << "no alarm with the engine off";
    // The revs get 150 steps, or 3 s, to run down.
    for (int i = 0; i < 150; ++i)
        Step({});
    EXPECT_LT(sound->Rpm(), 5.0f);
}

TEST_F(BusSoundsTest, DoorsSoundWithTheirAnimationAndTyresSquealOnlyInAHardCorner) {
    Animator& doors = bus->AddComponent<Animator>();
    doors.SetGraph(std::make_unique<DoorGraph>());
    sounds->doorAnimator = &doors;
    // The reference return type is needed: plain `auto` deduction would return by value, and the
    // pointers taken below would not be to the components in the scene.
    auto add = [&](std::string_view clip, bool loop) -> AudioSource& {
        AudioSource& source = Spawn(std::string(clip), &bus->GetTransform()).AddComponent<AudioSource>();
        source.clip = std::string(clip);
        source.loop = loop;
        return source;
    };
    AudioSource& open = add(AudioClipLibrary::kDoor, false);
    AudioSource& close = add(AudioClipLibrary::kDoorClose, false);
    AudioSource& squeal = add(AudioClipLibrary::kTyreSqueal, true);
    sounds->doorOpen = &open;
    sounds->doorClose = &close;
    sounds->tyreSqueal = &squeal;

    // One step with the doors shut comes first, so the opening below is a change seen while
    // running and not the initial state.
    Step({});
    EXPECT_FALSE(open.IsPlaying() || close.IsPlaying()) << "closed from the start: nothing to hear";
    doors.SetBool(DoorGraph::kIsDoor, true);
    Step({});
    EXPECT_TRUE(open.IsPlaying());
    EXPECT_FALSE(close.IsPlaying());
    for (int i = 0; i < 100; ++i)
        Step({});
    doors.SetBool(DoorGraph::kIsDoor, false);
    Step({});
    EXPECT_TRUE(close.IsPlaying());

    controller->KillOrStartEngine();
    Cruise(30.0f, 0.0f, 8.0f);
    EXPECT_FALSE(squeal.IsPlaying()) << "straight ahead at 30";
    Cruise(30.0f, 0.25f, 3.0f);
    EXPECT_FALSE(squeal.IsPlaying()) << "a gentle bend";
    // The peak is kept because the volume can change from step to step and need not be highest at
    // the end.
    float loudest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Hold(35.0f, 1.0f); // full lock at speed
        loudest = std::max(loudest, squeal.volume);
    }
    EXPECT_TRUE(squeal.IsPlaying());
    EXPECT_GT(loudest, 0.3f);
}

TEST_F(BusSoundsTest, ACollisionThudsAsHardAsTheBusHit) {
    AudioSource& thud = Spawn("Thud", &bus->GetTransform()).AddComponent<AudioSource>();
    thud.clip = std::string(AudioClipLibrary::kThud);
    sounds->thud = &thud;
    struct Row {
        const char* what;
        glm::vec3 velocity; // m/s, the bus's before the impact; the other side stands still
        bool heard;
    };
    const Row rows[] = {
        {"a brush along a wall is no thud", {0.0f, 0.0f, 0.5f}, false},
        {"a gentle nudge", {0.0f, 0.0f, 2.0f}, true},
        {"a hard hit", {0.0f, 0.0f, 12.0f}, true},
        {"sliding along at speed, barely closing", {0.0f, 0.0f, 0.8f}, false},
    };
    float lastVolume = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one source, so a thud still playing from the row before would pass for
        // this one's.
        thud.Stop();
        Collision collision;
        collision.relativeVelocity = row.velocity;
        collision.ownVelocity = row.velocity;
        ContactPoint contact;
        // The rows move along +Z straight against this normal, so the closing speed is the
        // velocity's z: 0.5 and 0.8 stay silent, 2 and 12 are heard.
        contact.normal = {0.0f, 0.0f, -1.0f}; // facing the bus's nose
        collision.contacts.push_back(contact);
        sounds->OnCollisionEnter(collision);
        EXPECT_EQ(thud.IsPlaying(), row.heard);
        if (row.heard) {
            // Heard rows must stay in order of rising speed, since each is compared with the last
            // one heard; the first only has to beat 0.
            EXPECT_GT(thud.volume, lastVolume) << "harder is louder";
            lastVolume = thud.volume;
        }
    }
    EXPECT_EQ(lastVolume, 1.0f);
}

} // namespace
} // namespace citybus::test
