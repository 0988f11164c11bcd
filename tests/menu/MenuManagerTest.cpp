/*
 * Checks how the main menu starts, switches panels, times its loading screen, mutes audio, asks
 * for consent and opens web pages. Each test builds the menu, some after planting preferences for
 * the start to find, then calls the handlers a button would call and reads back preferences, panel
 * flags, sprites or the log. Preferences outlive a second BuildMenu within a test, which is how a
 * later start of the game is played. Waits are counted in frames of kStep, so a result that needs
 * time to pass is read only after StepFrames or StepSeconds.
 */
#include "tests/menu/MenuScene.h"

#include <functional>

namespace citybus::test {
namespace {

using MenuManagerTest = MenuScene;

TEST_F(MenuManagerTest, FirstRunWritesTheDefaultKeysAndShowsBothSwitchesOn) {
    BuildMenu();
    EXPECT_EQ(Pref(keys::kTotalCash), 10000);
    // Presence is checked beside the value, so the test sees that a 0 was written and not merely
    // that reading the key gives 0.
    EXPECT_TRUE(HasPref(keys::kSelectedPlayer));
    EXPECT_EQ(Pref(keys::kSelectedPlayer), 0);
    EXPECT_EQ(Pref(keys::PlayerLockKey(0)), 1);
    for (int bus = 1; bus <= 2; ++bus) {
        EXPECT_TRUE(HasPref(keys::PlayerLockKey(bus))) << bus;
        EXPECT_EQ(Pref(keys::PlayerLockKey(bus)), 0) << bus;
    }
    EXPECT_FALSE(HasPref(keys::PlayerLockKey(3))); // the last bus gets no key
    EXPECT_EQ(Pref(keys::kIsMusicAudio), 1);
    EXPECT_EQ(Pref(keys::kIsSoundAudio), 1);
    EXPECT_TRUE(HasPref(keys::kIsMusicSet));
    EXPECT_EQ(Pref(keys::kIsMusicSet), 0);
    for (std::string_view key : {keys::kSelectedCountry, keys::kCurrentLevel, keys::kCurrentContinent,
                                 keys::kSelectedPath, keys::kRoute, keys::kDialogue})
        EXPECT_FALSE(HasPref(key)) << key;
    EXPECT_EQ(menu->Musicbtn->sprite, "music-on");
    EXPECT_EQ(menu->Soundbtn->sprite, "sound-on");
    EXPECT_EQ(Panels(), kMenuOnly);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(music->IsPaused());
    EXPECT_TRUE(app.GetInput().GetKeepScreenAwake());
}

TEST_F(MenuManagerTest, LaterStartsShowTheStoredSwitchesAndRewriteOddValuesAsOff) {
    struct Case {
        int music, sound;
        const char* musicSprite;
        const char* soundSprite;
        int storedMusic, storedSound;
    };
    // Of these values a start takes only 1 as on: 0 stays off, and 7 shows the off sprite and is
    // rewritten as 0.
    for (const Case& c :
         {Case{0, 1, "music-off", "sound-on", 0, 1}, Case{1, 0, "music-on", "sound-off", 1, 0},
          Case{7, 7, "music-off", "sound-off", 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.music) + "/" + std::to_string(c.sound));
        // All three keys are in place before the build, so the start finds stored switches, unlike
        // a first run, where they come up as 1.
        SetPref(keys::kIsMusicSet, 0);
        SetPref(keys::kIsMusicAudio, c.music);
        SetPref(keys::kIsSoundAudio, c.sound);
        BuildMenu();
        EXPECT_EQ(menu->Musicbtn->sprite, c.musicSprite);
        EXPECT_EQ(menu->Soundbtn->sprite, c.soundSprite);
        EXPECT_EQ(Pref(keys::kIsMusicAudio), c.storedMusic);
        EXPECT_EQ(Pref(keys::kIsSoundAudio), c.storedSound);
    }
    // A press turns a stored 0 on and any other value off.
    for (const auto& [stored, after, sprite] :
         {std::tuple{0, 1, "sound-on"}, std::tuple{1, 0, "sound-off"}, std::tuple{7, 0, "sound-off"}}) {
        // The preference changes while the menu is up, so the press has to read it afresh: working
        // from the 0 left by the row before, the 7 would come out as 1.
        SetPref(keys::kIsSoundAudio, stored);
        menu->OnClickSound();
        EXPECT_EQ(Pref(keys::kIsSoundAudio), after) << stored;
        EXPECT_EQ(menu->Soundbtn->sprite, sprite) << stored;
    }
}

TEST_F(MenuManagerTest, ReturningFromAFrozenDriveStartsAtScaleOneWithTheAudioPauseCleared) {
    // Time scale and audio pause belong to the application, not to the scene, so what a drive left
    // behind still holds in the menu until its start resets it.
    app.GetTime().SetTimeScale(0.000001f);
    AudioListener::SetPause(app, true);
    BuildMenu();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::IsPaused(app));
}

TEST_F(MenuManagerTest, EachOperationShowsItsPanelsOnly) {
    BuildMenu();
    // The rows run in order on one menu with no frame between them, so each call must itself hide
    // what the row before left open. In "001000" the third digit is the level selection, as in
    // PanelFlags.
    const std::vector<std::pair<std::function<void()>, PanelFlags>> cases{
        {[&] { menu->ShowLevelSelection(); }, kLevelSelectionOnly},
        {[&] { menu->OnClickSetting(); }, kSettingOnly},
        {[&] { menu->onClick_Setting_back(); }, kMenuOnly},
        {[&] { menu->Store(); }, kStoreOnly},
        {[&] { menu->StartLoading(); }, kMenuOnly},
        {[&] { menu->CallByName("PanelActivity", std::string("001000")); }, kLevelSelectionOnly},
        {[&] { menu->ShowQuit(); }, kQuitOnly},
        {[&] { menu->ShowMenu(); }, kMenuOnly},
        {[&] { menu->LoadGamePlay(); }, kLoadingOnly},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].first();
        EXPECT_EQ(Panels(), cases[i].second) << "case " << i;
        // The music must be paused exactly when the loading panel is up, which among these rows is
        // the last one.
        EXPECT_EQ(music->IsPaused(), cases[i].second == kLoadingOnly) << "case " << i;
    }
}

TEST_F(MenuManagerTest, BackKeyFollowsThePanelShown) {
    BuildMenu();
    struct Case {
        const char* shown;
        std::function<void()> open;
        PanelFlags after;
        float scale;
    };
    // Order matters: the quit dialog row opens nothing and relies on the menu row having just
    // raised that dialog and set the time scale to 0. In the store, Back closes an open message
    // and leaves the store up.
    const std::vector<Case> cases{
        {"menu", [&] { menu->ShowMenu(); }, kQuitOnly, 0.0f},
        {"quit dialog", [] {}, kMenuOnly, 1.0f},
        {"settings", [&] { menu->OnClickSetting(); }, kMenuOnly, 1.0f},
        {"store with its message",
         [&] {
             menu->Store();
             store->AddCashWatchVideo();
         },
         kStoreOnly, 1.0f},
        {"store", [&] { menu->Store(); }, kStoreOnly, 1.0f},
        {"level selection", [&] { menu->ShowLevelSelection(); }, kLevelSelectionOnly, 1.0f},
        {"loading", [&] { menu->StartCoroutine(menu->Loading("Garage"), "Loading"); }, kLoadingOnly, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        c.open();
        PressBack();
        EXPECT_EQ(Panels(), c.after);
        EXPECT_EQ(TimeScale(), c.scale);
        EXPECT_FALSE(Dialogue().IsActiveSelf());
    }
}

TEST_F(MenuManagerTest, PlayShowsTheLoadingScreenThenTheStoreAndASecondPressStartsAgain) {
    BuildMenu();
    menu->OnclickPlay();
    EXPECT_EQ(Panels(), kLoadingOnly);
    EXPECT_TRUE(music->IsPaused());
    // Nine frames, one short of the 2.5 s after which the store replaces the loading screen.
    StepSeconds(2.25f, kStep);
    EXPECT_EQ(Panels(), kLoadingOnly);
    menu->OnclickPlay();
    // The first press's wait would have ended 0.25 s into this stretch. Still loading 4.5 s after
    // that press means the second one replaced the wait instead of running beside it.
    StepSeconds(2.25f, kStep);
    EXPECT_EQ(Panels(), kLoadingOnly);
    StepFrames(1, kStep); // 2.5 s after the second press
    EXPECT_EQ(Panels(), kStoreOnly);
    EXPECT_FALSE(music->IsPaused());
}

TEST_F(MenuManagerTest, BackTakesThreeSecondsToTheMenuAndOtherTextsLeaveTheLoadingScreenUp) {
    BuildMenu();
    menu->Store();
    // Changed after the menu was built, so the 777 on the label below shows that the cash is read
    // again by the time the menu returns.
    SetPref(keys::kTotalCash, 777);
    store->BackToMenu();
    StepSeconds(2.75f, kStep);
    EXPECT_EQ(Panels(), kLoadingOnly);
    StepFrames(1, kStep);
    EXPECT_EQ(Panels(), kMenuOnly);
    EXPECT_TRUE(Logged("Back"));
    EXPECT_EQ(menu->TotalCash1->text, "777");

    // No panel follows the text "Garage", so the loading screen is still up after 40 frames.
    menu->StartCoroutine(menu->Loading("Garage"), "Loading");
    StepSeconds(10.0f, kStep);
    EXPECT_EQ(Panels(), kLoadingOnly);
}

TEST_F(MenuManagerTest, CashLabelsShowTheCashAsAFloatInGeneralFormat) {
    for (const auto& [cash, text] : {std::pair{10000, "10000"}, std::pair{10000000, "1E+07"}}) {
        // Stored before each build, because the labels take their text as the menu starts. The
        // float 10000000 crosses into exponent form, while 10000 keeps its plain digits.
        SetPref(keys::kTotalCash, cash);
        BuildMenu();
        EXPECT_EQ(menu->TotalCash1->text, text);
        EXPECT_EQ(menu->TotalCash2->text, text);
        EXPECT_EQ(store->TotalCash->text, text);
    }
}

TEST_F(MenuManagerTest, AudioIsMutedWhileTheQuitDialogIsOpenAndNewSourcesFollowFromTheNextFrame) {
    BuildMenu();
    EXPECT_FALSE(music->mute);
    EXPECT_FALSE(click->mute);
    PressBack();
    StepFrames(1, kStep);
    EXPECT_TRUE(music->mute);
    EXPECT_TRUE(click->mute);
    // The horn appears while the dialog is already open and is muted one frame later, so sources
    // are looked up again after the start.
    AudioSource& horn = Spawn("Horn").AddComponent<AudioSource>();
    StepFrames(1, kStep);
    EXPECT_TRUE(horn.mute);

    menu->OnClickNO();
    StepFrames(1, kStep);
    EXPECT_FALSE(music->mute);
    EXPECT_FALSE(click->mute);
    EXPECT_FALSE(horn.mute);

    // Each switch governs its own side.
    menu->OnClickMusic();
    StepFrames(1, kStep);
    EXPECT_TRUE(music->mute);
    EXPECT_FALSE(click->mute);
    menu->OnClickMusic();
    menu->OnClickSound();
    // Music is on and sound is off here. The horn goes with the click, as the source wired as
    // BackGroundMusic is the one the music switch governs.
    StepFrames(1, kStep);
    EXPECT_FALSE(music->mute);
    EXPECT_TRUE(click->mute);
    EXPECT_TRUE(horn.mute);
}

TEST_F(MenuManagerTest, ConsentAcceptedOnceNeverShowsAgain) {
    BuildMenu();
    EXPECT_TRUE(consent->consentDialogue->IsActiveSelf());
    consent->Privacy();
    EXPECT_TRUE(consent->consentDialogue->IsActiveSelf());
    consent->Accept();
    EXPECT_FALSE(consent->consentDialogue->IsActiveSelf());
    EXPECT_EQ(Pref(keys::kDialogue), 1);
    // The rebuild points consent at a new dialog, so the check below depends on the stored 1 and
    // not on the object closed above.
    BuildMenu();
    EXPECT_FALSE(consent->consentDialogue->IsActiveSelf());
}

TEST_F(MenuManagerTest, WebButtonsOpenTheirAddressesAndRefuseOnesThatAreNotHttps) {
    BuildMenu();
    menu->OnClickMoreGames();
    menu->Rate_us();
    consent->Privacy();
    using Argv = std::vector<std::string>;
    EXPECT_EQ(launched, (std::vector<Argv>{{"xdg-open", "https://example.com/studio"},
                                           {"xdg-open", "https://example.com/store/citybus"},
                                           {"xdg-open", "https://example.com/privacy"}}));
    launched.clear();
    // The address is read at the press, so changing it after the build is enough.
    menu->storePageUrl = "http://example.com/store/citybus";
    menu->Rate_us();
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(app.GetLog().CountStartingWith("WebOpener: refused \"http://example.com/store/citybus\""), 1);
}

TEST_F(MenuManagerTest, YesOnTheQuitDialogQuitsTheApplication) {
    BuildMenu();
    PressBack();
    menu->OnClickYES();
    EXPECT_TRUE(app.IsQuitRequested());
}

TEST_F(MenuManagerTest, AdFailuresBeforeTheBootstrapAreLoggedAndTheMenuGoesOn) {
    BuildMenu();
    // The banner is requested by the menu's own start, before the test calls anything. Matching by
    // prefix leaves the failure text after the arrow open.
    EXPECT_GE(app.GetLog().CountStartingWith("Banner Main menu==>"), 1);
    menu->ShowAds();
    EXPECT_EQ(app.GetLog().CountStartingWith("ADS Calling ==> "), 1);
    menu->WatchVideo();
    EXPECT_TRUE(Logged("Video"));
}

} // namespace
} // namespace citybus::test
