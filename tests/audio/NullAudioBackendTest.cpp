/*
 * Checks how the null audio backend follows playback with no sound device: which sources would be
 * heard, when a one-shot ends and where a clip stands. The tests change sources or the global
 * pause, then call Run, which steps the app before ticking the backend, so each tick sees the
 * state that frame left. Only then are the backend's answers read.
 */
#include "platform/null/NullAudioBackend.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "tests/support/TestApp.h"

namespace citybus::test {
namespace {

class NullAudioBackendTest : public TestApp {
protected:
    void SetUp() override { BuildEmpty(); }
    AudioSource& MakeSource(const std::string& clip, bool loop = false) {
        AudioSource& source = Spawn(clip).AddComponent<AudioSource>();
        source.clip = clip;
        source.loop = loop;
        return source;
    }
    /// Frames of real time with the backend ticked after each, as a frontend does.
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.3 s gives 18 ticks even if the
        // float product lands just under 18.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            app.Step(kFrame);
            audio.Update(app);
        }
    }
    NullAudioBackend audio{app.GetLog()};
};

TEST_F(NullAudioBackendTest, WhatWouldBeHeard) {
    struct Row {
        const char* what;
        bool play, pause, mute, enabled, globalPause;
        bool heard;
    };
    const Row rows[] = {
        {"playing", true, false, false, true, false, true},
        {"never played", false, false, false, true, false, false},
        {"paused", true, true, false, true, false, false},
        {"muted", true, false, true, true, false, false},
        {"component disabled", true, false, false, false, false, false},
        {"global pause", true, false, false, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AudioSource& source = MakeSource("engine", true);
        if (row.play) source.Play();
        if (row.pause) source.Pause();
        source.mute = row.mute;
        source.SetEnabled(row.enabled);
        // Set in every row, false included, so a pause from an earlier row cannot carry over.
        AudioListener::SetPause(app, row.globalPause);
        Run(0.1f);
        EXPECT_EQ(audio.WouldBeHeard(source), row.heard);
        // Removes this row's source and steps a frame, so the next row starts without it.
        scene().Destroy(source.GetGameObject());
        StepFrames(1);
    }
}

TEST_F(NullAudioBackendTest, OneShotEndsOnRealTimeAndPlayRestartsIt) {
    AudioSource& door = MakeSource("door"); // 1.2 s
    AudioSource& engine = MakeSource("engine", true);
    door.Play();
    engine.Play();
    app.GetTime().SetTimeScale(0.0f); // sound does not follow the game clock
    Run(1.0f);
    EXPECT_TRUE(door.IsPlaying());
    Run(0.3f);
    EXPECT_FALSE(door.IsPlaying()) << "the backend ended the one-shot";
    EXPECT_EQ(audio.HeardClips(), std::vector<std::string>{"engine"});

    door.Play();
    Run(0.5f);
    // 0.5 and not a later position, because Play on the ended clip starts it from the beginning.
    EXPECT_NEAR(audio.PositionSeconds(door), 0.5, 1e-3);

    // A paused source keeps its place; the global pause too.
    door.Pause();
    Run(0.5f);
    door.UnPause();
    AudioListener::SetPause(app, true);
    // No tick falls between UnPause and the global pause, so the position must still be 0.5.
    Run(0.5f);
    EXPECT_NEAR(audio.PositionSeconds(door), 0.5, 1e-3);
}

TEST_F(NullAudioBackendTest, InactiveObjectsAndUnknownClipsAreSilent) {
    AudioSource& horn = MakeSource("horn", true);
    AudioSource& typo = MakeSource("hron", true);
    horn.Play();
    typo.Play();
    Run(0.2f);
    horn.GetGameObject().SetActive(false);
    Run(0.2f);
    EXPECT_FALSE(audio.WouldBeHeard(horn));
    EXPECT_FALSE(audio.WouldBeHeard(typo));
    // One line after some 24 ticks: the missing clip is logged once, not per frame.
    EXPECT_EQ(app.GetLog().CountStartingWith("audio: no clip \"hron\" (AudioSource on hron)"), 1);

    horn.GetGameObject().SetActive(true);
    Run(0.1f);
    EXPECT_TRUE(audio.WouldBeHeard(horn));
}

} // namespace
} // namespace citybus::test
