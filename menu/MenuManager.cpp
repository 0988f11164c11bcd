/*
 * Runs the main menu: buttons call its methods by name, and nearly all of them end in
 * PanelActivity, which sets all six panels and the music pause together. Start first repairs what
 * the driving scene may have left behind, then fills in first-run preferences, and only then shows
 * the menu, the switches and the cash. The preference store holds the cash and audio switches, and
 * the members and labels are refreshed from it. Opening the quit panel freezes the game clock, and
 * returning through ShowMenu starts it again.
 */
#include "menu/MenuManager.h"

#include "menu/MenuNavigator.h"

#include "ads/ADSManager.h"
#include "menu/LinkNotice.h"
#include "menu/StoreManager.h"
#include "platform/Application.h"
#include "platform/Assert.h"
#include "platform/Scene.h"
#include "platform/TextFormat.h"
#include "platform/WebOpener.h"
#include "platform/audio/AudioListener.h"
#include "state/PrefKeys.h"

#include <array>

namespace citybus {

namespace {

constexpr std::string_view kStartAdsPrefix = "Banner Main menu==>";
constexpr std::string_view kShowAdsPrefix = "ADS Calling ==> ";
constexpr float kFrozenBelow = 0.1f;       ///< a time scale under this is a frozen game
// The waits add up: the store appears after 1 + 1.5 = 2.5 s of loading screen, the menu after 1 +
// 2 = 3 s.
constexpr float kLoadingWait = 1.0f;       ///< s of loading screen before anything else
constexpr float kStoreWait = 1.5f;         ///< s more before the store
constexpr float kBackWait = 2.0f;          ///< s more before the menu
constexpr float kGamePlayLoadDelay = 4.0f; ///< s from the loading screen to the load of "GamePlay"
// These four are positions in MusicSoundOnOff, so the scene's sprite list must keep this order:
// music on, music off, sound on, sound off.
constexpr std::size_t kMusicOn = 0;
constexpr std::size_t kMusicOff = 1;
constexpr std::size_t kSoundOn = 2;
constexpr std::size_t kSoundOff = 3;
constexpr std::size_t kPanelCount = 6;

using Of = InvokableOf<MenuManager>;

/// A button passes a whole number; 0 is false.
Invokable BoolOperation(std::string_view name, void (MenuManager::*method)(bool)) {
    return {name, [method](Component& component, const InvokeArgument& argument) {
                // An argument that is not a whole number gives a null pointer here and so counts
                // as false.
                const int* value = std::get_if<int>(&argument);
                (static_cast<MenuManager&>(component).*method)(value && *value != 0);
            }};
}

/// A button sets the six panels with a text of six 0/1 flags in the argument order, "100000" the menu.
Invokable PanelActivityOperation() {
    return {"PanelActivity", [](Component& component, const InvokeArgument& argument) {
                auto& menu = static_cast<MenuManager&>(component);
                const std::string* flags = std::get_if<std::string>(&argument);
                std::array<bool, kPanelCount> on{};
                // A missing text or a wrong length makes this false at once, and the loop below is
                // then never entered.
                bool valid = flags && flags->size() == kPanelCount;
                // The loop ends at the first character that is neither 0 nor 1: "1000x0" fails at
                // index 4, and no panel is touched.
                for (std::size_t i = 0; valid && i < kPanelCount; ++i) {
                    valid = (*flags)[i] == '0' || (*flags)[i] == '1';
                    on[i] = (*flags)[i] == '1';
                }
                if (!valid) {
                    menu.GetLog().Error("MenuManager: PanelActivity needs six 0/1 flags such as \"100000\"");
                    return;
                }
                // The flags follow the parameter order, with settings second and level selection
                // third: "001000" shows the level selection.
                menu.PanelActivity(on[0], on[1], on[2], on[3], on[4], on[5]);
            }};
}

} // namespace

const InvokeTable& MenuManager::Invokables() const {
    static const InvokeTable table{PanelActivityOperation(),
                                   Of::Of("ShowMenu", &MenuManager::ShowMenu),
                                   Of::Of("ShowLevelSelection", &MenuManager::ShowLevelSelection),
                                   Of::Of("OnClickSetting", &MenuManager::OnClickSetting),
                                   Of::Of("onClick_Setting_back", &MenuManager::onClick_Setting_back),
                                   Of::Of("StartLoading", &MenuManager::StartLoading),
                                   Of::Of("Store", &MenuManager::Store),
                                   Of::Of("ShowQuit", &MenuManager::ShowQuit),
                                   Of::Of("OnClickYES", &MenuManager::OnClickYES),
                                   Of::Of("OnClickNO", &MenuManager::OnClickNO),
                                   Of::Of("OnclickPlay", &MenuManager::OnclickPlay),
                                   Of::Of("LoadGamePlay", &MenuManager::LoadGamePlay),
                                   Of::Of("loadlevelMain", &MenuManager::loadlevelMain),
                                   Of::Of("OnClickMusic", &MenuManager::OnClickMusic),
                                   Of::Of("OnClickSound", &MenuManager::OnClickSound),
                                   BoolOperation("SetMusicAudioButton", &MenuManager::SetMusicAudioButton),
                                   BoolOperation("SetSoundAudioButton", &MenuManager::SetSoundAudioButton),
                                   Of::Of("CheckAudioBackup", &MenuManager::CheckAudioBackup),
                                   Of::Of("OnClickMoreGames", &MenuManager::OnClickMoreGames),
                                   Of::Of("Rate_us", &MenuManager::Rate_us),
                                   Of::Of("ShowAds", &MenuManager::ShowAds),
                                   Of::Of("WatchVideo", &MenuManager::WatchVideo),
                                   Of::Of("OnClickShare", &MenuManager::OnClickShare),
                                   BoolOperation("ShowMenuObjects", &MenuManager::ShowMenuObjects),
                                   BoolOperation("ShowStore", &MenuManager::ShowStore)};
    return table;
}

void MenuManager::Start() {
    Application& app = GetApp();
    PreferenceStore& prefs = GetPrefs();
    app.GetInput().SetKeepScreenAwake(true);
    // The driving scene may leave the game frozen.
    if (app.GetTime().GetTimeScale() < kFrozenBelow) app.GetTime().SetTimeScale(1.0f);
    // First run: both switches on.
    if (!prefs.HasKey(keys::kIsMusicSet)) prefs.SetInt(keys::kIsMusicSet, 1);
    // The flag is cleared once the defaults are written, so later starts keep the switches the
    // player chose.
    if (prefs.GetInt(keys::kIsMusicSet) == 1) {
        prefs.SetInt(keys::kIsMusicAudio, 1);
        prefs.SetInt(keys::kIsSoundAudio, 1);
        prefs.SetInt(keys::kIsMusicSet, 0);
    }
    // The driving scene may leave the audio paused.
    AudioListener::SetPause(app, false);
    GameObject& music = backgroundMusic->GetGameObject();
    // Switching the object off and on takes it through a fresh activation before Play.
    music.SetActive(false);
    music.SetActive(true);
    backgroundMusic->Play();
    // Comes after Play because it also unpauses the music, as the loading flag is false.
    PanelActivity(true, false, false, false, false, false);
    CheckAudioBackup();
    // The store writes the first-run cash when it starts, which may be after this label is filled.
    if (!prefs.HasKey(keys::kTotalCash)) prefs.SetInt(keys::kTotalCash, StoreManager::kFirstRunCash);
    // Read once the default is in place, so a first run shows the starting cash.
    _TotalCash = static_cast<float>(prefs.GetInt(keys::kTotalCash));
    ShowCash(*TotalCash1);
    ShowCash(*TotalCash2);
    ADSManager::Wrapped(app, kStartAdsPrefix, [](ADSManager& ads) {
        ads.ShowTopBanner();
        ads.HideRighrBanner();
    });
}

void MenuManager::Update() {
    if (!GetApp().GetInput().GetBackKeyDown()) return;
    // The settings screen is waiting for a key: there Escape only cancels the wait.
    if (GetApp().Slot<MenuNavigation>().suspended) return;
    // The return is needed: ShowQuit activates the quit panel, and the next check would see it and
    // go straight back to the menu within the same press.
    if (MenuPanel->IsActiveSelf()) {
        ShowQuit();
        return;
    }
    if (QuitPanel->IsActiveSelf() || SettingPanel->IsActiveSelf()) {
        ShowMenu();
        return;
    }
    // The level selection, store and loading panels ignore the key; only the store's message closes.
    StoreManager* store = GetScene().FindObjectOfType<StoreManager>();
    // Only the message is hidden and the store panel stays; leaving the store is left to
    // BackKeyNavigation.
    if (store && store->_DialoguePanel) {
        GameObject& dialogue = store->_DialoguePanel->GetGameObject();
        if (dialogue.IsActiveSelf()) dialogue.SetActive(false);
    }
}

// Each call sets all six panels, so a panel whose flag is false is closed even if the caller did
// not open it. Nothing here forces a single panel: the flags are applied as given.
void MenuManager::PanelActivity(bool isMenu, bool isSetting, bool isLevelSelection, bool isQuit,
                                bool isLoading, bool isStore) {
    if (isLoading)
        backgroundMusic->Pause();
    else
        backgroundMusic->UnPause();
    MenuPanel->SetActive(isMenu);
    LevelSelectionPanel->SetActive(isLevelSelection);
    SettingPanel->SetActive(isSetting);
    QuitPanel->SetActive(isQuit);
    LoadingPanel->SetActive(isLoading);
    StorePanel->SetActive(isStore);
}

// Cash is read again because it may have changed since the menu was last shown. Setting the time
// scale to 1 undoes the freeze from ShowQuit, so the way out of the quit panel must pass through
// here.
void MenuManager::ShowMenu() {
    _TotalCash = static_cast<float>(GetPrefs().GetInt(keys::kTotalCash));
    ShowCash(*TotalCash1);
    PanelActivity(true, false, false, false, false, false);
    GetApp().GetTime().SetTimeScale(1.0f);
}

void MenuManager::ShowLevelSelection() {
    _TotalCash = static_cast<float>(GetPrefs().GetInt(keys::kTotalCash));
    ShowCash(*TotalCash2);
    PanelActivity(false, false, true, false, false, false);
}

void MenuManager::OnClickSetting() { PanelActivity(false, true, false, false, false, false); }

// The panels end up as ShowMenu leaves them, but the cash label and the time scale are not
// refreshed.
void MenuManager::onClick_Setting_back() {
    PanelActivity(false, false, false, false, false, false);
    MenuPanel->SetActive(true);
}

void MenuManager::StartLoading() { PanelActivity(true, false, false, false, false, false); }

void MenuManager::Store() { PanelActivity(false, false, false, false, false, true); }

void MenuManager::ShowQuit() {
    // A repeated call while the panel is up changes nothing.
    if (QuitPanel->IsActiveSelf()) return;
    PanelActivity(false, false, false, true, false, false);
    // Game time stands still from here on, so anything that must keep running has to count
    // unscaled time, as LinkNotice does.
    GetApp().GetTime().SetTimeScale(0.0f);
}

// The application flushes the preference store as it quits.
void MenuManager::OnClickYES() { GetApp().Quit(); }

void MenuManager::OnClickNO() { ShowMenu(); }

void MenuManager::OnclickPlay() {
    // Stopping the named routine first means a second press restarts the wait instead of leaving
    // two routines to switch panels.
    StopCoroutine(kLoadingRoutine);
    StartCoroutine(Loading("Store"), std::string(kLoadingRoutine));
}

// The text is taken by value because the coroutine reads it after its first suspension, when a
// caller's temporary would be gone. A text other than "Store" or "Back" leaves the loading panel
// showing.
Routine MenuManager::Loading(std::string text) {
    PanelActivity(false, false, false, false, true, false);
    co_await WaitForSeconds(kLoadingWait);
    if (text == "Store") {
        co_await WaitForSeconds(kStoreWait);
        PanelActivity(false, false, false, false, false, true);
    } else if (text == "Back") {
        co_await WaitForSeconds(kBackWait);
        GetLog().Info("Back");
        ShowMenu();
    }
}

void MenuManager::LoadGamePlay() {
    PanelActivity(false, false, false, false, true, false);
    // The loading panel is up for four seconds before the scene load is even requested.
    Invoke(&MenuManager::loadlevelMain, kGamePlayLoadDelay);
}

void MenuManager::loadlevelMain() { m_gamePlayLoad = GetApp().LoadSceneAsync("GamePlay"); }

// Flips the stored switch: 0 turns the music on, and any other value turns it off.
void MenuManager::OnClickMusic() { SetMusicAudioButton(GetPrefs().GetInt(keys::kIsMusicAudio) == 0); }

void MenuManager::OnClickSound() { SetSoundAudioButton(GetPrefs().GetInt(keys::kIsSoundAudio) == 0); }

// Changes only the preference and the button's picture; AudioController reads the preference each
// frame and does the muting.
void MenuManager::SetMusicAudioButton(bool isMusic) {
    GetPrefs().SetInt(keys::kIsMusicAudio, isMusic ? 1 : 0);
    Musicbtn->sprite = Sprite(isMusic ? kMusicOn : kMusicOff);
}

void MenuManager::SetSoundAudioButton(bool isSound) {
    GetPrefs().SetInt(keys::kIsSoundAudio, isSound ? 1 : 0);
    Soundbtn->sprite = Sprite(isSound ? kSoundOn : kSoundOff);
}

// Brings both buttons in line with the stored switches. The setters write the values back, so
// anything other than 1 is stored as 0.
void MenuManager::CheckAudioBackup() {
    const PreferenceStore& prefs = GetPrefs();
    SetMusicAudioButton(prefs.GetInt(keys::kIsMusicAudio) == 1);
    SetSoundAudioButton(prefs.GetInt(keys::kIsSoundAudio) == 1);
}

void MenuManager::OnClickMoreGames() { LinkNotice::OpenOrShow(*this, publisherPageUrl); }

void MenuManager::Rate_us() { LinkNotice::OpenOrShow(*this, storePageUrl); }

void MenuManager::ShowAds() {
    ADSManager::Wrapped(GetApp(), kShowAdsPrefix, [](ADSManager& ads) { ads.ShowAds(); });
}

void MenuManager::WatchVideo() { GetLog().Info("Video"); }

const std::string& MenuManager::Sprite(std::size_t index) const {
    // Checked per index, so a list that is too short is caught only when a missing picture is
    // asked for.
    CITYBUS_ASSERT(index < MusicSoundOnOff.size(), "MenuManager: MusicSoundOnOff needs four sprites");
    return MusicSoundOnOff[index];
}

// Shows the member, not the store, so callers must refresh _TotalCash first.
void MenuManager::ShowCash(Text& label) { label.text = FormatGeneral(_TotalCash); }

} // namespace citybus
