/*
 * Builds a complete main menu out of plain objects, so that menu and store tests can press its
 * buttons and read the outcome. SetUp installs a recording launcher and registers a tiny GamePlay
 * scene; BuildMenu then has Populate create and wire the objects and runs one frame. Tests call
 * component methods through the pointers Populate filled in, and small readers turn the scene's
 * state into values that compare in one step. Whatever Populate or the menu's start reads, such as
 * captionedBuy, the bus list or a stored preference, must be set before BuildMenu.
 */
#pragma once

#include "menu/AudioController.h"
#include "menu/ConsentDialogue.h"
#include "menu/CountrySelector.h"
#include "menu/MenuManager.h"
#include "menu/StoreManager.h"
#include "platform/TextFormat.h"
#include "platform/WebOpener.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "play/LevelSelection.h"
#include "state/PrefKeys.h"
#include "tests/support/TestApp.h"

#include <array>
#include <string>
#include <vector>

namespace citybus::test {

/// A "MainMenu" wired as the real one: the menu, the store, the picker, the audio switches and the
/// consent dialog on one object; six panels; a catalogue of buses with their preview cameras; three
/// continents with their country groups and eight country marks. No ad bootstrap, so the ad calls
/// fail and are logged. Web addresses are recorded, never opened.
class MenuScene : public TestApp {
protected:
    static constexpr float kStep = 0.25f; ///< s per frame; exact in binary, so clock sums are exact
    static constexpr int kContinents = 3;
    static constexpr int kCountries = 8;
    /// Panels in PanelActivity's argument order: menu, setting, level selection, quit, loading, store.
    using PanelFlags = std::array<bool, 6>;
    static constexpr PanelFlags kMenuOnly{true, false, false, false, false, false};
    static constexpr PanelFlags kSettingOnly{false, true, false, false, false, false};
    static constexpr PanelFlags kLevelSelectionOnly{false, false, true, false, false, false};
    static constexpr PanelFlags kQuitOnly{false, false, false, true, false, false};
    static constexpr PanelFlags kLoadingOnly{false, false, false, false, true, false};
    static constexpr PanelFlags kStoreOnly{false, false, false, false, false, true};

    // One catalogue row. Populate derives the other two stats from speed, so a test gives just two
    // numbers for a bus.
    struct BusEntry {
        float price;
        float speed;
    };
    // Against the 10000 cash of a first run, bus 1 can be bought while buses 2 and 3 cannot. The
    // speeds all differ, so stats taken from the wrong bus show up.
    static inline const std::vector<BusEntry> kBuses{
        {0.0f, 0.5f}, {5000.0f, 0.6f}, {12000.0f, 0.7f}, {30000.0f, 0.9f}};

    void SetUp() override {
        // An empty string from a launcher means that the program started, so each recorded launch
        // counts as a success.
        WebOpener::SetLauncher(app, [this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return std::string();
        });
        // A one-object scene answers to this name, so asking the scene manager for it needs no
        // real drive.
        app.GetSceneManager().Register("GamePlay", [](Scene& s) { s.CreateObject("Road"); });
    }

    /// Builds the menu (again, when called again: the stored keys stay) and runs its first frame.
    void BuildMenu(const std::vector<BusEntry>& buses = kBuses) {
        // The list is captured by copy, so the builder does not depend on the lifetime of the
        // argument, which is often a temporary written in braces.
        Build([this, buses](Scene& s) { Populate(s, buses); });
        // The first frame belongs to the build: tests expect labels, switches and panels to be
        // settled when BuildMenu returns.
        StepFrames(1, kStep);
    }

    PanelFlags Panels() const {
        // The order must match PanelFlags and the kMenuOnly family. Each flag is the panel's own,
        // so two panels open at once give two true entries and match none of the constants.
        return {menu->MenuPanel->IsActiveSelf(),           menu->SettingPanel->IsActiveSelf(),
                menu->LevelSelectionPanel->IsActiveSelf(), menu->QuitPanel->IsActiveSelf(),
                menu->LoadingPanel->IsActiveSelf(),        menu->StorePanel->IsActiveSelf()};
    }
    /// Which entries of a list of objects are active.
    template <class List> std::vector<bool> Active(const List& objects) const {
        std::vector<bool> flags;
        for (const auto& object : objects)
            flags.push_back(object->IsActiveSelf());
        return flags;
    }
    // The expected value for Active: OnlyAt(4, 1) is {false, true, false, false}. An index past
    // the end gives all false, which stands for "none active".
    static std::vector<bool> OnlyAt(std::size_t size, std::size_t index) {
        std::vector<bool> flags(size, false);
        if (index < size) flags[index] = true;
        return flags;
    }
    // The key is handled in the frame that follows it, so the panels can be read on return. The
    // clock has then moved on by kStep, which counts in timed tests.
    void PressBack() {
        app.GetInput().PressBackKey();
        StepFrames(1, kStep);
    }
    int Pref(std::string_view key) { return app.GetPrefs().GetInt(key); }
    bool HasPref(std::string_view key) { return app.GetPrefs().HasKey(key); }
    void SetPref(std::string_view key, int value) { app.GetPrefs().SetInt(key, value); }
    float TimeScale() { return app.GetTime().GetTimeScale(); }
    // The store holds the dialogue as a transform, hence the step back to its object. Its own flag
    // can be true while the store panel around it is hidden.
    GameObject& Dialogue() const { return store->_DialoguePanel->GetGameObject(); }

    // These pointers do not own what they point to. They are null until the first BuildMenu, and
    // each later build replaces them, so a copy taken before a rebuild must not be used after it.
    MenuManager* menu = nullptr;
    StoreManager* store = nullptr;
    LevelSelection* picker = nullptr;
    AudioController* audio = nullptr;
    ConsentDialogue* consent = nullptr;
    CountrySelector* countries = nullptr;
    AudioSource* music = nullptr;
    AudioSource* click = nullptr; ///< a sound, governed by the sound switch
    Text* message = nullptr;      ///< the store's dialogue label
    Image* buyButton = nullptr;
    Text* buyCaption = nullptr; ///< set only when captionedBuy was asked for
    bool captionedBuy = false;  ///< give the buy button a caption label, as the real menu has
    // The bus lists follow the catalogue's order, so an index here is the same bus as in
    // StoreElements.
    std::vector<GameObject*> busModels, busCameras, groups;
    std::vector<GameObject*> continentMarks, countryMarks;
    std::vector<std::vector<std::string>> launched; ///< argv of every opener start

private:
    void Populate(Scene& s, const std::vector<BusEntry>& buses) {
        // Without clearing, a second build would append to pointers into the scene before it: four
        // buses would become eight entries, and the comparisons with OnlyAt would look at old
        // objects.
        busModels.clear();
        busCameras.clear();
        groups.clear();
        continentMarks.clear();
        countryMarks.clear();

        GameObject& musicObject = Object(s, "Music");
        music = &musicObject.AddComponent<AudioSource>();
        music->clip = "menu-music";
        music->loop = true;
        click = &Add<AudioSource>(s, "Click", nullptr);
        click->clip = "click";

        GameObject& root = Object(s, "MenuManager");
        menu = &root.AddComponent<MenuManager>();
        store = &root.AddComponent<StoreManager>();
        picker = &root.AddComponent<LevelSelection>();
        audio = &root.AddComponent<AudioController>();
        consent = &root.AddComponent<ConsentDialogue>();
        // Menu and audio controller share one source, so tests can watch both its pause and its
        // mute on the same object.
        menu->backgroundMusic = music;
        audio->BackGroundMusic = music;
        // The order is fixed: music on, music off, sound on, sound off. Tests compare the buttons'
        // sprites with these names.
        menu->MusicSoundOnOff = {"music-on", "music-off", "sound-on", "sound-off"};
        menu->publisherPageUrl = "https://example.com/studio";
        menu->storePageUrl = "https://example.com/store/citybus";
        consent->privacyPolicyUrl = "https://example.com/privacy";

        GameObject& canvas = Object(s, "Canvas");
        GameObject& menuPanel = Object(s, "Menu", &canvas);
        menu->MenuPanel = &menuPanel;
        menu->TotalCash1 = &Add<Text>(s, "Cash", &menuPanel);
        menu->Musicbtn = &Add<Image>(s, "Music", &menuPanel);
        menu->Soundbtn = &Add<Image>(s, "Sound", &menuPanel);
        menu->SettingPanel = &Object(s, "Settings", &canvas);
        menu->QuitPanel = &Object(s, "Quit", &canvas);
        menu->LoadingPanel = &Object(s, "Loading", &canvas);
        consent->consentDialogue = &Object(s, "Consent", &canvas);

        GameObject& picking = Object(s, "LevelSelection", &canvas);
        menu->LevelSelectionPanel = &picking;
        menu->TotalCash2 = &Add<Text>(s, "Cash", &picking);
        GameObject& continents = Object(s, "Continents", &picking);
        // The same field name means different objects: the menu's LevelSelectionPanel is the whole
        // picking screen, while the picker's is just the continent part inside it, a sibling of
        // the country panel.
        picker->LevelSelectionPanel = &continents;
        for (int c = 0; c < kContinents; ++c) {
            continentMarks.push_back(&Object(s, "Mark" + std::to_string(c), &continents, false));
            picker->citySelector.emplace_back(&continentMarks.back()->AddComponent<Image>());
        }
        GameObject& countryPanel = Object(s, "Countries", &picking, false);
        picker->CountryPanel = &countryPanel;
        GameObject& groupsObject = Object(s, "Groups", &countryPanel);
        countries = &groupsObject.AddComponent<CountrySelector>();
        picker->CountrySelector = &groupsObject;
        // One group more than there are continents: with kContinents at 3 this makes Group0 to
        // Group3, so a list of flags for groups has four entries.
        for (int c = 0; c <= kContinents; ++c) {
            groups.push_back(&Object(s, "Group" + std::to_string(c), &groupsObject, false));
            countries->Continents.emplace_back(groups.back());
        }
        for (int k = 0; k < kCountries; ++k) {
            countryMarks.push_back(&Object(s, "Mark" + std::to_string(k), &countryPanel, false));
            picker->CountrySelectorImages.emplace_back(&countryMarks.back()->AddComponent<Image>());
        }

        GameObject& storePanel = Object(s, "Store", &canvas);
        menu->StorePanel = &storePanel;
        store->Speed = &Add<Image>(s, "Speed", &storePanel);
        store->Breaking = &Add<Image>(s, "Breaking", &storePanel);
        store->Handling = &Add<Image>(s, "Handling", &storePanel);
        store->TotalCash = &Add<Text>(s, "Cash", &storePanel);
        store->_PriceText = &Add<Text>(s, "Price", &storePanel);
        GameObject& buy = Object(s, "Buy", &storePanel);
        store->btnBuy = &buy.AddComponent<Button>();
        buyButton = &buy.AddComponent<Image>();
        // Null without a caption, so a test may read buyCaption only after a build with
        // captionedBuy set.
        buyCaption = captionedBuy ? &Add<Text>(s, "Caption", &buy) : nullptr;
        store->LockImage = &Add<Image>(s, "Lock", &storePanel);
        store->BuyImage = "buy";
        store->NextImage = "next";
        GameObject& dialogue = Object(s, "Dialogue", &storePanel, false);
        store->_DialoguePanel = &dialogue.GetTransform();
        // The store is given no pointer to this label, yet tests read the store's messages from
        // it. The link between them is its place below _DialoguePanel, so keep it there when
        // changing the hierarchy.
        message = &Add<Text>(s, "Message", &Object(s, "Frame", &dialogue));

        GameObject& stage = Object(s, "Buses");
        for (std::size_t i = 0; i < buses.size(); ++i) {
            busModels.push_back(&Object(s, "Bus" + std::to_string(i), &stage, false));
            busCameras.push_back(&Object(s, "BusCamera" + std::to_string(i), &stage, false));
            busCameras.back()->AddComponent<Camera>();
            // The three stats get different values from one speed, so bars mixed up with each
            // other are noticed: 0.6 gives 0.6, 0.3 and 0.15.
            store->StoreElements.push_back({"Bus " + std::to_string(i), buses[i].price, busModels.back(),
                                            buses[i].speed, buses[i].speed / 2.0f, buses[i].speed / 4.0f,
                                            busCameras.back()});
        }
    }
};

} // namespace citybus::test
