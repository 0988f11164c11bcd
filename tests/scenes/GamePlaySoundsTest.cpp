/*
 * Plays the driving scene without a window for two countries, mixes its sound into a buffer, and
 * judges the result twice: as a signal, by peak and loudness, and as a scene, by which clips are
 * audible at the end. Each country gets its own application, while the content and the clip bank
 * are loaded once and shared. The component checks read the scene after the last step, so they
 * must come before it is closed.
 */
#include "bus/BusSounds.h"
#include "bus/EngineSound.h"
#include "bus/TrafficSound.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClipBank.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MasterLimiter.h"
#include "platform/audio/MixerAudioBackend.h"
#include "scenes/GameContent.h"
#include "state/PrefKeys.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace citybus::test {
namespace {

constexpr int kRate = 48000;

/// The driving scene as shipped, heard through the mixer for its first 20 s.
TEST(GamePlaySoundsTest, TheDrivingSceneSoundsLikeItsPlace) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    ASSERT_TRUE(content) << error;
    // Made once outside the loop and held by shared pointer, so both rows' mixers read the same
    // bank at the rate used for mixing below.
    const auto bank = std::make_shared<const AudioClipBank>(kRate);
    struct Row {
        int country;
        std::string_view air; // the ambience over the city's hum
    };
    for (const Row& row : {Row{2, AudioClipLibrary::kWind}, Row{1, AudioClipLibrary::kBirds}}) {
        SCOPED_TRACE("country " + std::to_string(row.country));
        Application app(ApplicationOptions{7, false, true});
        RegisterGameScenes(app.GetSceneManager(), *content);
        app.GetPrefs().SetInt(keys::kSelectedCountry, row.country);
        app.GetPrefs().SetInt(keys::kCurrentLevel, 1);
        app.GetPrefs().SetInt(keys::kIsMusicAudio, 1);
        app.GetPrefs().SetInt(keys::kIsSoundAudio, 1);
        ASSERT_TRUE(app.LoadScene("GamePlay"));
        // Declared after the application whose log it is given, so it is destroyed first at the
        // end of each row.
        MixerAudioBackend audio(app.GetLog(), bank);
        // One step of interleaved stereo: 2 * 48000 / 60 = 1600 floats, which is 800 for each ear.
        std::vector<float> frame(2 * kRate / 60);
        float peak = 0.0f;
        double sum = 0.0;
        for (int f = 0; f < 60 * 20; ++f) {
            // The order matters: the step moves the scene, the update passes that state to the
            // mixer, and only then is the same sixtieth of a second mixed.
            app.Step(1.0f / 60.0f);
            audio.Update(app);
            audio.Mixer().Mix(frame.data(), kRate / 60, 2);
            for (float s : frame) {
                peak = std::max(peak, std::abs(s));
                sum += static_cast<double>(s) * s;
            }
        }
        // The divisor counts every float of both channels: 1200 steps of 1600 make 1,920,000
        // samples.
        const double rms = std::sqrt(sum / (60.0 * 20.0 * static_cast<double>(frame.size())));
        EXPECT_LE(peak, MasterLimiter::kCeiling);
        EXPECT_GT(rms, 0.01) << "the scene is all but silent";
        EXPECT_LT(rms, 0.3) << "the scene is far too loud";
        EXPECT_TRUE(app.Slot<AudioState>().hasListener) << "no camera hears the world";

        std::vector<std::string> playing;
        // Taken once, after the last step, so a clip that ended earlier in the run is not in the
        // list.
        for (AudioSource* source : app.GetScene().FindObjectsOfType<AudioSource>())
            if (AudioBackend::IsAudible(*source, false)) playing.push_back(source->clip);
        auto has = [&](std::string_view clip) {
            return std::count(playing.begin(), playing.end(), clip) > 0;
        };
        EXPECT_TRUE(has(AudioClipLibrary::kCityHum));
        EXPECT_TRUE(has(row.air));
        // The other country's ambience must be absent: birds for the wind row, wind for the birds
        // row.
        EXPECT_FALSE(
            has(row.air == AudioClipLibrary::kWind ? AudioClipLibrary::kBirds : AudioClipLibrary::kWind));
        EXPECT_TRUE(has(AudioClipLibrary::kDriveMusic));

        GameObject* bus = app.GetScene().FindWithTag("Player");
        ASSERT_TRUE(bus);
        const EngineSound* engine = bus->GetComponent<EngineSound>();
        ASSERT_TRUE(engine);
        EXPECT_TRUE(engine->engine && engine->starter && engine->stopper);
        const BusSounds* own = bus->GetComponent<BusSounds>();
        ASSERT_TRUE(own);
        EXPECT_TRUE(own->airBrake && own->doorOpen && own->doorClose && own->reverseBeeper &&
                    own->tyreSqueal && own->thud && own->horn);
        const auto traffic = app.GetScene().FindObjectsOfType<TrafficSound>();
        // Without this the loop below would pass on a scene with no traffic at all.
        ASSERT_FALSE(traffic.empty());
        for (const TrafficSound* car : traffic) {
            ASSERT_TRUE(car->engine);
            EXPECT_TRUE(car->engine->spatial);
            EXPECT_TRUE(car->engine->IsPlaying());
        }
        app.CloseScene();
    }
}

} // namespace
} // namespace citybus::test
