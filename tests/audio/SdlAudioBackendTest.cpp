#include "platform/sdl/SdlAudioBackend.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApp.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace citybus::test {
namespace {

constexpr int kBufferFrames = 512;
constexpr int kChannels = 2; // the backend's device: stereo 32-bit float

/// The SDL backend on SDL's disk driver, which writes every mixed buffer to a file in real time.
class SdlAudioBackendTest : public TestApp {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_file.c_str(), 1);
        BuildEmpty();
    }
    void TearDown() override {
        audio.reset();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        TestApp::TearDown();
    }
    void Open(SdlAudioOptions options = {48000, kBufferFrames}) {
        audio = std::make_unique<SdlAudioBackend>(app.GetLog(), options);
        ASSERT_TRUE(audio->IsOpen());
        ASSERT_EQ(audio->DriverName(), "disk");
    }
    /// Polls `done` until it holds. The device runs on its own clock, so this waits on the device,
    /// not on a deadline: only a device that stopped writing altogether ends in the test's timeout.
    template <class Done> static void WaitFor(Done done) {
        while (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    /// One frame of the game, then the backend's tick.
    void Frame() {
        app.Step(kFrame);
        audio->Update(app);
    }

    std::size_t WrittenFrames() const {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(m_file, ec);
        return ec ? 0 : static_cast<std::size_t>(bytes) / (sizeof(float) * kChannels);
    }
    /// The samples of `buffers` device buffers written after the next two; a change made before the
    /// call is in all of them (one buffer may already be mixed but not yet written).
    std::vector<float> Record(int buffers = 4) {
        const std::size_t from = WrittenFrames() + 2 * kBufferFrames;
        const std::size_t to = from + static_cast<std::size_t>(buffers) * kBufferFrames;
        WaitFor([&] { return WrittenFrames() >= to; });
        std::vector<float> samples((to - from) * kChannels, 0.0f);
        std::ifstream in(m_file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from * kChannels * sizeof(float)));
        in.read(reinterpret_cast<char*>(samples.data()),
                static_cast<std::streamsize>(samples.size() * sizeof(float)));
        EXPECT_TRUE(in) << "the disk driver wrote too little";
        return samples;
    }
    static float Rms(const std::vector<float>& samples) {
        double sum = 0.0;
        for (float s : samples)
            sum += static_cast<double>(s) * s;
        return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
    }
    static bool Silent(const std::vector<float>& samples) {
        for (float s : samples)
            if (s != 0.0f) return false;
        return true;
    }

    TempDir m_dir;
    std::string m_file = m_dir / "out.raw";
    std::unique_ptr<SdlAudioBackend> audio;
};

TEST_F(SdlAudioBackendTest, PlayingSourceSoundsAndGlobalPauseOrMuteSilenceIt) {
    Open();
    AudioSource& engine = Spawn("bus").AddComponent<AudioSource>();
    engine.clip = "tyre-squeal"; // a steady loop
    engine.loop = true;
    Frame();
    EXPECT_TRUE(Silent(Record())) << "nothing plays yet";

    engine.Play();
    Frame();
    EXPECT_GT(Rms(Record()), 0.05f);

    AudioListener::SetPause(app, true);
    Frame();
    EXPECT_TRUE(Silent(Record()));

    AudioListener::SetPause(app, false);
    engine.mute = true;
    Frame();
    EXPECT_TRUE(Silent(Record()));

    engine.mute = false;
    Frame();
    EXPECT_GT(Rms(Record()), 0.05f);
}

TEST_F(SdlAudioBackendTest, OneShotClipEndsAndTheSourceIsTold) {
    Open({48000, 1000});
    EXPECT_TRUE(Logged("audio: buffer of 1000 frames is not a power of two in 64..16384; using 1024"));
    AudioSource& click = Spawn("button").AddComponent<AudioSource>();
    click.clip = "click"; // 0.05 s
    click.Play();
    // The device plays in real time: game frames go on until it has played the clip out.
    WaitFor([&] {
        Frame();
        return !click.IsPlaying();
    });
    EXPECT_FALSE(click.IsPlaying());
}

TEST_F(SdlAudioBackendTest, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    audio = std::make_unique<SdlAudioBackend>(app.GetLog());
    EXPECT_TRUE(audio->IsOpen());
    EXPECT_EQ(audio->DriverName(), "dummy");
    EXPECT_EQ(app.GetLog().CountStartingWith("audio: no device ("), 1);
}

} // namespace
} // namespace citybus::test
