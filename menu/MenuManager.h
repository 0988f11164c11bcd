#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "play/LevelSelection.h"

#include <memory>
#include <string>
#include <vector>

namespace citybus {

/// The main menu of "MainMenu": its six panels, the music, the cash labels, the music and sound
/// switches, the back key with the quit dialog, the timed loading screens and the start of
/// "GamePlay". The store and the picker on the same object switch panels through it.
class MenuManager : public ComponentOf<MenuManager>, public LevelSelection::MenuPanels {
    CITYBUS_COMPONENT(MenuManager)
public:
    // Scene contract: the six panels.
    Ref<GameObject> MenuPanel;
    Ref<GameObject> LevelSelectionPanel; ///< the picker
    Ref<GameObject> QuitPanel;
    Ref<GameObject> LoadingPanel;
    Ref<GameObject> StorePanel;
    Ref<GameObject> SettingPanel;
    // The cash on the menu panel and on the picker panel.
    Ref<Text> TotalCash1;
    Ref<Text> TotalCash2;
    // The switch buttons' images and their sprites: music on, music off, sound on, sound off.
    Ref<Image> Musicbtn;
    Ref<Image> Soundbtn;
    std::vector<std::string> MusicSoundOnOff;
    /// On an object of its own: the menu start switches that object off and on again.
    Ref<AudioSource> backgroundMusic;
    // https addresses from the content settings.
    std::string publisherPageUrl; ///< the publisher's page in the app store
    std::string storePageUrl;     ///< the game's own page in the app store

    // Run-time state.
    float _TotalCash = 0.0f; ///< the cash last read from the store

    void Start() override;
    void Update() override;
    const InvokeTable& Invokables() const override;

    /// Arguments in this order; the panels are set in another (see the definition).
    void PanelActivity(bool isMenu, bool isSetting, bool isLevelSelection, bool isQuit, bool isLoading,
                       bool isStore) override;
    void ShowMenu();
    void ShowLevelSelection();
    void OnClickSetting();
    void onClick_Setting_back();
    /// Shows the menu panel, despite its name.
    void StartLoading();
    void Store();
    void ShowQuit();
    void OnClickYES();
    void OnClickNO();
    void OnclickPlay();
    /// The loading screen, then the store for "Store" (2.5 s) or the menu for "Back" (3 s); any other
    /// text leaves the loading screen up. The caller starts it on a component of its choice.
    Routine Loading(std::string text);
    void LoadGamePlay() override;
    void loadlevelMain();
    void OnClickMusic();
    void OnClickSound();
    void SetMusicAudioButton(bool isMusic);
    void SetSoundAudioButton(bool isSound);
    void CheckAudioBackup();
    void OnClickMoreGames();
    void Rate_us();
    void ShowAds();
    void WatchVideo();
    // Buttons without behaviour.
    void OnClickShare() {}
    void ShowMenuObjects(bool) {}
    void ShowStore(bool) {}

    static constexpr std::string_view kLoadingRoutine = "Loading";

private:
    const std::string& Sprite(std::size_t index) const;
    void ShowCash(Text& label);

    std::shared_ptr<AsyncOperation> m_gamePlayLoad; ///< the load of "GamePlay", once started
};

} // namespace citybus
