/*
 * Checks that GameSettings survives a save and reload through a real SQLite file, that Load
 * repairs out-of-range values, and that key bindings and speed text follow their rules.
 * Persistence tests open a Store on a TempDir, write through its PreferenceStore and read back
 * with Load. The settings share that store with the game's own keys, so the tests also check that
 * the two sets of names stay apart.
 */
#include "state/GameSettings.h"
#include "platform/Logger.h"
#include "platform/PreferenceStore.h"
#include "platform/sqlite/SqlitePreferenceBackend.h"
#include "state/ControlsText.h"
#include "state/PrefKeys.h"
#include "state/SettingKeys.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace citybus {
namespace {

/// The store on the SQLite file in `dir`, as the game opens it.
struct Store {
    // If opening fails, nothing is attached and the constructor still succeeds, so a test relying
    // on the file must check IsPersistent.
    explicit Store(const std::string& dir) {
        log.SetEchoToStderr(false);
        auto opened = SqlitePreferenceBackend::Open(dir, log);
        if (opened) prefs.Attach(std::move(opened.backend), log);
    }
    // Declared before prefs so that it is destroyed after it; the backend and the store were both
    // handed this logger.
    Logger log;
    PreferenceStore prefs;
};

TEST(GameSettings, ChangesSurviveARestart) {
    test::TempDir dir;
    GameSettings changed;
    // These values must be ones Load accepts unchanged, since it adjusts others and the comparison
    // at the end would fail.
    changed.musicVolume = 30;
    changed.effectsVolume = 0;
    changed.fullscreen = true;
    changed.vsync = false;
    changed.frameCap = 144;
    changed.renderScale = 75;
    changed.steeringSensitivity = 150;
    changed.padDeadZone = 20;
    changed.speedUnit = SpeedUnit::MilesPerHour;
    ASSERT_TRUE(changed.bindings.Bind(Key::Horn, 0, keycodes::kSpace)); // takes Space off Brake
    // Uses the second slot, so the round trip covers both slot numbers.
    ASSERT_TRUE(changed.bindings.Bind(Key::Brake, 1, keycodes::kH));
    {
        // The inner scope destroys this store before the next one opens, so the values read back
        // come from the file and not from memory.
        Store store(dir.Path());
        ASSERT_TRUE(store.prefs.IsPersistent());
        store.prefs.SetInt(keys::kTotalCash, 777);
        changed.Save(store.prefs);
        store.prefs.Flush();
    }
    Store again(dir.Path());
    GameSettings loaded;
    loaded.Load(again.prefs);
    EXPECT_EQ(loaded, changed);
    EXPECT_EQ(again.prefs.GetInt(keys::kTotalCash), 777) << "the game's own keys are untouched";
}

TEST(GameSettings, AFreshStoreGivesTheDefaultsAndHandEditsAreBroughtIntoRange) {
    test::TempDir dir;
    Store store(dir.Path());
    GameSettings loaded;
    loaded.Load(store.prefs);
    EXPECT_EQ(loaded, GameSettings{});
    struct Row {
        std::string_view key;
        int stored;
    };
    // Numbers out of range go to the nearest allowed value: 400 becomes 100 and -5 becomes 0. A
    // render scale of 10 is 10 away from Auto, stored as 0, but 15 away from 25, so it becomes
    // Auto.
    const Row rows[] = {{keys::kMusicVolume, 400},
                        {keys::kEffectsVolume, -5},
                        {keys::kFrameCap, 59},
                        {keys::kRenderScale, 10},
                        {keys::kSteeringSensitivity, 1},
                        {keys::kPadDeadZone, 99},
                        {keys::kSpeedUnit, 7},
                        // Escape is the back key: a stored binding to it is refused.
                        {"citybus.settings.key.Up.0", keycodes::kEscape}};
    for (const Row& row : rows)
        store.prefs.SetInt(row.key, row.stored);
    loaded.Load(store.prefs);
    EXPECT_EQ(loaded.musicVolume, 100);
    EXPECT_EQ(loaded.effectsVolume, 0);
    EXPECT_EQ(loaded.frameCap, 60) << "the nearest cap offered";
    EXPECT_EQ(loaded.renderScale, 0) << "nearest of Auto, 25, 50, 75, 100";
    EXPECT_EQ(loaded.steeringSensitivity, GameSettings::kMinSteering);
    EXPECT_EQ(loaded.padDeadZone, GameSettings::kMaxDeadZone);
    EXPECT_EQ(loaded.speedUnit, SpeedUnit::KilometresPerHour);
    // The refused binding leaves the default key in its slot.
    EXPECT_EQ(loaded.bindings.Get(Key::Up, 0), keycodes::kUp);
}

TEST(GameSettings, OurKeysShareOnePrefixThatNoGameKeyHas) {
    const std::string_view ours[] = {
        keys::kMusicVolume, keys::kEffectsVolume,       keys::kFullscreen,  keys::kVsync,    keys::kFrameCap,
        keys::kRenderScale, keys::kSteeringSensitivity, keys::kPadDeadZone, keys::kSpeedUnit};
    for (std::string_view key : ours)
        EXPECT_TRUE(key.starts_with(keys::kSettingsPrefix)) << key;
    // The name is built from the prefix, the action's name and the slot number, so renaming an
    // action would orphan bindings already stored.
    EXPECT_EQ(keys::KeyBindingKey(Key::Camera, 1), "citybus.settings.key.Camera.1");
    const std::string_view game[] = {keys::kTotalCash,       keys::kPlayerLock,   keys::kSelectedPlayer,
                                     keys::kSelectedCountry, keys::kCurrentLevel, keys::kIsMusicAudio,
                                     keys::kIsSoundAudio,    keys::kController};
    for (std::string_view key : game)
        EXPECT_FALSE(key.starts_with("citybus.")) << key;
}

TEST(GameSettings, SpeedsReadInTheChosenUnit) {
    // 10 m/s × 3.6 is 36 km/h; in miles it is about 22.4, shown as 22.
    EXPECT_EQ(SpeedText(10.0f, SpeedUnit::KilometresPerHour), "36 km/h");
    EXPECT_EQ(SpeedText(10.0f, SpeedUnit::MilesPerHour), "22 mph");
    EXPECT_EQ(SpeedText(-10.0f, SpeedUnit::KilometresPerHour), "36 km/h") << "reversing reads as a speed";
}

TEST(KeyBindings, OneKeyDoesOneThingAndReservedKeysStayReserved) {
    KeyBindings bindings;
    // Binding W to Camera takes it away from Up, which keeps only its first slot's key.
    EXPECT_TRUE(bindings.Bind(Key::Camera, 1, keycodes::kW));
    EXPECT_TRUE(bindings.Does(keycodes::kW, Key::Camera));
    EXPECT_FALSE(bindings.Does(keycodes::kW, Key::Up));
    EXPECT_EQ(bindings.Get(Key::Up, 0), keycodes::kUp) << "the other slot keeps its key";
    for (KeyCode reserved : {keycodes::kEscape, keycodes::kF11, keycodes::kF12})
        EXPECT_FALSE(bindings.Bind(Key::Horn, 0, reserved));
    EXPECT_FALSE(bindings.Bind(Key::Horn, 0, keycodes::kLimit));
    EXPECT_EQ(KeyCodeName(keycodes::kSpace), "Space");
    EXPECT_EQ(KeyCodeName(keycodes::kW), "W");
    EXPECT_EQ(KeyCodeName(225), "Left Shift");
    EXPECT_NE(ControlsText(bindings).find("Camera"), std::string::npos);
    // Both slots are listed, joined by a slash: the default C, then the W bound above.
    EXPECT_NE(ControlsText(bindings).find("C / W"), std::string::npos) << ControlsText(bindings);
}

} // namespace
} // namespace citybus
