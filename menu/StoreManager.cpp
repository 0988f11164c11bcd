/*
 * Pages through a catalogue of buses and sells them for cash kept in the preferences. Index is the
 * bus on show and OldIndex the one to hide; a page turn sets both and calls ShowStoreElement,
 * which swaps the buses and has CheckBuyStatus set isBuy. Buy relies on that flag to choose
 * between a purchase and selecting an owned bus. Start has to run first, as it finds the menu and
 * fills in missing preferences before they are read. Cash is a float in memory but an integer in
 * the store.
 */
#include "menu/StoreManager.h"

#include "ads/ADSManager.h"
#include "menu/MenuManager.h"
#include "platform/Application.h"
#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/TextFormat.h"
#include "state/PrefKeys.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace citybus {

namespace {

constexpr std::string_view kAdsPrefix = "Banner Main menu==>";
constexpr std::string_view kVideoAdsPrefix = "ADS Calling ==> ";
constexpr std::string_view kDialogueRoutine = "ShowDialogue";
constexpr float kVideoReward = 100.0f;
constexpr float kMessageSeconds = 3.0f;

/// A whole number of cash clamped to what the store holds.
std::int32_t Saturate(double whole) {
    // NaN would fail both comparisons below and reach the cast, which is undefined for it.
    if (std::isnan(whole)) return 0;
    // The limits are compared as doubles, which hold every 32-bit integer exactly, so the final
    // cast only sees values that fit.
    if (whole >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (whole <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

/// The nearest integer; a value exactly halfway goes to the even neighbour.
std::int32_t RoundHalfToEven(float value) {
    // 2.5 has the even floor 2 and stays 2; 3.5 has the odd floor 3 and becomes 4. Floor also
    // serves negatives: -2.5 gives -3 with fraction 0.5, and as -3 is odd the result is -2.
    double whole = std::floor(static_cast<double>(value));
    const double fraction = static_cast<double>(value) - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return Saturate(whole);
}

// Drops the fraction: 199.9 gives 199, where RoundHalfToEven gives 200.
std::int32_t TruncateTowardZero(float value) { return Saturate(std::trunc(static_cast<double>(value))); }

} // namespace

const InvokeTable& StoreManager::Invokables() const {
    using Of = InvokableOf<StoreManager>;
    static const InvokeTable table{Of::Of("Next", &StoreManager::Next),
                                   Of::Of("Previous", &StoreManager::Previous),
                                   Of::Of("Buy", &StoreManager::Buy),
                                   Of::Of("BackToMenu", &StoreManager::BackToMenu),
                                   Of::Of("AddCashWatchVideo", &StoreManager::AddCashWatchVideo),
                                   Of::Of("RewardForWatchVideo", &StoreManager::RewardForWatchVideo),
                                   Of::Of("PlayRewardedVideo", &StoreManager::PlayRewardedVideo)};
    return table;
}

void StoreManager::Start() {
    CITYBUS_ASSERT(!StoreElements.empty(), "StoreManager: the catalogue needs at least one bus");
    // Looked up on this same object, which must carry a MenuManager: Buy and BackToMenu use the
    // pointer without a test.
    m_menu = GetComponent<MenuManager>();
    // Comes before the cash is read, so that a first run starts with kFirstRunCash on the label.
    CreatePlayerPrefabs();
    _TotalCash = static_cast<float>(GetPrefs().GetInt(keys::kTotalCash));
    ShowCash();
    ShowStoreElement();
    // Both calls hide the right banner; the centre banner stays.
    ADSManager::Wrapped(GetApp(), kAdsPrefix, [](ADSManager& ads) {
        ads.HideCenterBanner();
        ads.HideRighrBanner();
    });
}

// Writes a key only where its test finds none, so cash, owned buses and the selection from earlier
// runs are kept.
void StoreManager::CreatePlayerPrefabs() {
    PreferenceStore& prefs = GetPrefs();
    if (!prefs.HasKey(keys::kTotalCash)) prefs.SetInt(keys::kTotalCash, kFirstRunCash);
    // Tested on bus 0 alone, so buses added later start locked; the last bus gets no key.
    if (!prefs.HasKey(keys::PlayerLockKey(0))) {
        const int count = static_cast<int>(StoreElements.size());
        // With four buses this locks 0, 1 and 2. With one bus the loop does not run, and the line
        // after it still unlocks bus 0.
        for (int i = 0; i <= count - 2; ++i)
            prefs.SetInt(keys::PlayerLockKey(i), 0);
        // Has to follow the loop, which has just written 0 for this bus as well.
        prefs.SetInt(keys::PlayerLockKey(0), 1);
    }
    if (!prefs.HasKey(keys::kSelectedPlayer)) prefs.SetInt(keys::kSelectedPlayer, 0);
}

void StoreManager::Next() {
    // Saved before Index moves, because HideStoreElement switches off the bus at OldIndex.
    OldIndex = Index;
    // Wraps at the end: with three buses the order is 0, 1, 2, 0. Previous wraps the other way,
    // from 0 to 2.
    Index = Index == static_cast<int>(StoreElements.size()) - 1 ? 0 : Index + 1;
    ShowStoreElement();
}

void StoreManager::Previous() {
    OldIndex = Index;
    Index = Index > 0 ? Index - 1 : static_cast<int>(StoreElements.size()) - 1;
    ShowStoreElement();
}

void StoreManager::Buy() {
    PreferenceStore& prefs = GetPrefs();
    // CheckBuyStatus cleared isBuy because the bus on show is owned, so the press selects it and
    // opens the picker.
    if (!isBuy) {
        m_menu->ShowLevelSelection();
        prefs.SetInt(keys::kSelectedPlayer, Index);
        return;
    }
    const float price = Entry(Index)._Price;
    // Cash equal to the price is enough and leaves 0.
    if (_TotalCash >= price) {
        _TotalCash -= price;
        ShowCash();
        prefs.SetInt(keys::kTotalCash, RoundHalfToEven(_TotalCash));
        // Written before ShowStoreElement, which reads this key again to change the price to "0",
        // the caption to "SELECT" and isBuy to false.
        prefs.SetInt(keys::PlayerLockKey(Index), 1);
        // Bought, not chosen: "SelectedPlayer" changes only on a press on an owned bus.
        ShowStoreElement();
        StartMessage("Purchased!");
    } else {
        GetLog().Info("Not Enough Coins!");
        StartMessage("Not Enough Coins!");
    }
}

void StoreManager::BackToMenu() {
    // Ends a loading routine already running here, so a second press restarts the wait instead of
    // running two side by side.
    StopCoroutine(MenuManager::kLoadingRoutine);
    StartCoroutine(m_menu->Loading("Back"), std::string(MenuManager::kLoadingRoutine));
}

// Only shows the message; the cash is added by RewardForWatchVideo.
void StoreManager::AddCashWatchVideo() { StartMessage("Watch to Get Cash"); }

void StoreManager::RewardForWatchVideo() {
    _TotalCash += kVideoReward;
    // Only the stored value loses its fraction: 350.5 becomes 450.5 in memory and on the label,
    // and 450 in the preferences.
    GetPrefs().SetInt(keys::kTotalCash, TruncateTowardZero(_TotalCash));
    ShowCash();
}

void StoreManager::PlayRewardedVideo() {
    // Stays false unless ShowRewardedVideo reports a video, and the player then gets a message
    // instead.
    bool shown = false;
    // The store may be gone by the time the video closes.
    Ref<StoreManager> self(this);
    ADSManager::Wrapped(GetApp(), kVideoAdsPrefix, [&](ADSManager& ads) {
        // The inner callback captures self by value and none of the locals, since it may run after
        // this method has returned. A video that was not finished pays nothing.
        shown = ads.ShowRewardedVideo([self](bool finished) {
            if (StoreManager* store = self.Get(); store && finished) store->RewardForWatchVideo();
        });
    });
    if (!shown) StartMessage("No video to watch right now");
}

void StoreManager::ShowStoreElement() {
    // Hiding comes first: in a catalogue of one bus both indexes name the same entry, and the
    // reverse order would leave it switched off.
    HideStoreElement();
    const _StoreElementProperties& entry = Entry(Index);
    _PriceText->text = Owned(Index) ? "0" : FormatGeneral(entry._Price);
    entry._Element->SetActive(true);
    Speed->fillAmount = entry.speed;
    entry.Buscamera->SetActive(true);
    Breaking->fillAmount = entry.breaking;
    Handling->fillAmount = entry.handling;
    CheckBuyStatus();
}

// Works on OldIndex, not Index. The price cleared here is filled in again by ShowStoreElement.
void StoreManager::HideStoreElement() {
    const _StoreElementProperties& old = Entry(OldIndex);
    old._Element->SetActive(false);
    _PriceText->text.clear();
    old.Buscamera->SetActive(false);
}

void StoreManager::CheckBuyStatus() {
    Image* buttonImage = btnBuy->GetGameObject().GetComponent<Image>();
    CITYBUS_ASSERT(buttonImage, "StoreManager: btnBuy's object needs an Image");
    // Read once, so that the picture, the caption, the lock and isBuy agree with each other.
    const bool owned = Owned(Index);
    buttonImage->sprite = owned ? NextImage : BuyImage;
    // The caption says what a press does: buy at the price, or drive the bus already owned.
    if (Text* caption = btnBuy->GetGameObject().GetComponentInChildren<Text>(true))
        caption->text = owned ? "SELECT" : "BUY " + FormatGeneral(Entry(Index)._Price);
    LockImage->GetGameObject().SetActive(!owned);
    // Buy acts on this flag, so it has to be refreshed whenever the bus on show or its ownership
    // changes.
    isBuy = !owned;
}

// Takes the text by value: the routine keeps its own copy, whatever becomes of the caller's
// string. A panel without a label is logged, and still opens and closes.
Routine StoreManager::ShowDialogue(std::string msg) {
    GameObject& panel = _DialoguePanel->GetGameObject();
    panel.SetActive(true);
    if (Text* label = panel.GetComponentInChildren<Text>(true))
        label->text = msg;
    else
        GetLog().Error("StoreManager: the dialogue panel has no text label for \"" + msg + "\"");
    co_await WaitForSeconds(kMessageSeconds);
    _DialoguePanel->GetGameObject().SetActive(false);
}

// The result refers into StoreElements, so it must not be kept across a change to that list.
const _StoreElementProperties& StoreManager::Entry(int index) const {
    CITYBUS_ASSERT(index >= 0 && static_cast<std::size_t>(index) < StoreElements.size(),
                   "StoreManager: no bus at that catalogue index");
    return StoreElements[static_cast<std::size_t>(index)];
}

// Reads the preference on each call, so a purchase counts as soon as Buy has written the key. Only
// the value 1 means owned.
bool StoreManager::Owned(int index) const { return GetPrefs().GetInt(keys::PlayerLockKey(index)) == 1; }

void StoreManager::ShowCash() { TotalCash->text = FormatGeneral(_TotalCash); }

void StoreManager::StartMessage(std::string msg) {
    // A new message restarts the 3 s; the earlier one's closing step never runs.
    StopAllCoroutines();
    StartCoroutine(ShowDialogue(std::move(msg)), std::string(kDialogueRoutine));
}

} // namespace citybus
