#pragma once

#include "menu/_StoreElementProperties.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace citybus {

class MenuManager;

/// The bus store: browse the catalogue one bus at a time with wrap-around, buy the shown bus with
/// the stored cash, choose an owned one and go on to the picker. Sits on the main menu's object.
class StoreManager : public ComponentOf<StoreManager> {
    CITYBUS_COMPONENT(StoreManager)
public:
    static constexpr std::int32_t kFirstRunCash = 10000; ///< the cash of a new player
    // Scene contract: the stat bars, shown through their fill amount.
    Ref<Image> Speed;
    Ref<Image> Breaking;
    Ref<Image> Handling;
    Ref<Text> TotalCash;
    Ref<Text> _PriceText;
    Ref<Button> btnBuy;            ///< an Image on its object shows BuyImage or NextImage
    Ref<Image> LockImage;          ///< its object is active while the shown bus is locked
    std::string BuyImage;          ///< sprite for a locked bus
    std::string NextImage;         ///< sprite for an owned bus
    Ref<Transform> _DialoguePanel; ///< the first text label on it or below it gets the message
    std::vector<_StoreElementProperties> StoreElements; ///< position = bus number

    // Run-time state.
    float _TotalCash = 0.0f;
    int Index = 0;
    int OldIndex = 0;
    bool isBuy = false; ///< the shown bus is locked, so the button buys it

    void Start() override;
    const InvokeTable& Invokables() const override;

    void Next();
    void Previous();
    void Buy();
    void BackToMenu();
    void AddCashWatchVideo();
    void RewardForWatchVideo();
    /// The "WATCH AD" button: plays a rewarded video and pays `RewardForWatchVideo` only when it
    /// has played to the end; with no video to show, a message and no cash.
    void PlayRewardedVideo();
    void CreatePlayerPrefabs();
    void ShowStoreElement();
    void HideStoreElement();
    void CheckBuyStatus();
    /// Shows a message on the dialogue panel for 3 s.
    Routine ShowDialogue(std::string msg);

private:
    const _StoreElementProperties& Entry(int index) const;
    bool Owned(int index) const;
    void ShowCash();
    void StartMessage(std::string msg);

    Ref<MenuManager> m_menu; ///< on the same object
};

} // namespace citybus
