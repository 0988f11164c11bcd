#include "bus/TrafficSound.h"
#include "platform/Transform.h"
#include "platform/audio/AudioSource.h"
#include "tests/support/TestApp.h"

namespace citybus::test {
namespace {

/// A car driven by hand at a steady speed along +x, its engine a source on the car.
class TrafficSoundTest : public TestApp {
protected:
    static constexpr float kSpeed = 10.0f; ///< m/s

    void SetUp() override {
        BuildEmpty();
        GameObject& car = Spawn("Car");
        engine = &car.AddComponent<AudioSource>();
        car.AddComponent<TrafficSound>().engine = engine;
        transform = &car.GetTransform();
    }
    void Drive(int frames) {
        for (int i = 0; i < frames; ++i) {
            transform->SetPosition(transform->GetPosition() + glm::vec3(kSpeed * kFrame, 0, 0));
            StepFrames(1, kFrame);
        }
    }

    AudioSource* engine = nullptr;
    Transform* transform = nullptr;
};

// Heard, the revs follow the car's speed; headless the engine plays at its idle settings. A car
// first heard after driving a while does not rev up from where it stood when last heard.
TEST_F(TrafficSoundTest, RevsWithTheCarsSpeedWhereItIsHeard) {
    struct Row {
        const char* name;
        bool heardFirst; // for the first second
        bool heardThen;  // for one frame after it
        float pitchAtLeast;
        float pitchAtMost;
    };
    const Row rows[] = {
        {"heard throughout", true, true, 1.0f + 0.9f * kSpeed / 6.0f, 1.0f + kSpeed / 6.0f},
        {"never heard", false, false, 1.0f, 1.0f},
        // One frame of smoothing from standstill: 10 m/s × (1/60 s / 0.3 s) is about 0.56 m/s.
        {"heard from the last frame", false, true, 1.0f, 1.0f + 0.6f / 6.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp(); // a fresh scene and car for each row
        app.SetSoundHeard(row.heardFirst);
        Drive(60);
        app.SetSoundHeard(row.heardThen);
        Drive(1);
        EXPECT_TRUE(engine->IsPlaying());
        EXPECT_GE(engine->pitch, row.pitchAtLeast);
        EXPECT_LE(engine->pitch, row.pitchAtMost);
    }
}

} // namespace
} // namespace citybus::test
