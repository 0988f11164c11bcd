/*
 * Checks the bus store: browsing, buying, choosing a bus, the reward, the shortfall hint and the
 * timed message. Tests build the scene with a catalogue and stored cash, move with Next and
 * Previous, press Buy and compare what the store shows with what the preferences hold. Those two
 * can differ, since the store keeps cash with its fraction while the preference is a whole number.
 * Buy does one of two things: on a locked bus it tries a purchase, on an owned one it chooses the
 * bus and opens the picker.
 */
#include "menu/BuyHint.h"
#include "tests/menu/MenuScene.h"

namespace citybus::test {
namespace {

// Adds one check that compares every visible part of the store at once, so a bus that is only half
// switched is caught.
class StoreManagerTest : public MenuScene {
protected:
    /// The bus the store shows: model and camera at `index` only, its price, stats and button state.
    void ExpectShown(std::size_t index, const std::string& price, bool locked) {
        EXPECT_EQ(store->Index, static_cast<int>(index));
        EXPECT_EQ(Active(busModels), OnlyAt(busModels.size(), index));
        EXPECT_EQ(Active(busCameras), OnlyAt(busCameras.size(), index));
        EXPECT_EQ(store->_PriceText->text, price);
        const _StoreElementProperties& entry = store->StoreElements[index];
        // Compared exactly: the bars must take the catalogue's numbers unchanged.
        EXPECT_EQ(store->Speed->fillAmount, entry.speed);
        EXPECT_EQ(store->Breaking->fillAmount, entry.breaking);
        EXPECT_EQ(store->Handling->fillAmount, entry.handling);
        EXPECT_EQ(buyButton->sprite, locked ? "buy" : "next");
        EXPECT_EQ(store->LockImage->GetGameObject().IsActiveSelf(), locked);
        EXPECT_EQ(store->isBuy, locked);
    }
};

TEST_F(StoreManagerTest, FirstRunShowsBusZeroOwned) {
    BuildMenu();
    ExpectShown(0, "0", false);
    EXPECT_EQ(store->TotalCash->text, "10000");
}

TEST_F(StoreManagerTest, CaptionedButtonTakesOverThePrice) {
    BuildMenu();
    EXPECT_TRUE(store->_PriceText->GetGameObject().IsActiveSelf()) << "no caption, so the label shows";
    // Populate reads this flag, so it takes effect with the next build.
    captionedBuy = true;
    BuildMenu();
    ExpectShown(0, "0", false);
    EXPECT_EQ(buyCaption->text, "SELECT");
    store->Next();
    // The price label still receives its text while hidden, which is why ExpectShown can go on
    // checking "5000".
    ExpectShown(1, "5000", true);
    EXPECT_EQ(buyCaption->text, "BUY 5000");
    EXPECT_FALSE(store->_PriceText->GetGameObject().IsActiveSelf());
}

TEST_F(StoreManagerTest, OneBusCatalogueKeepsShowingItsBus) {
    BuildMenu({{2500.0f, 0.4f}});
    // Bus 0 gets its key even as the last of the catalogue, where the last bus otherwise has none.
    // Being owned, it shows the price 0 and not its 2500.
    EXPECT_EQ(Pref(keys::PlayerLockKey(0)), 1);
    EXPECT_FALSE(HasPref(keys::PlayerLockKey(1)));
    store->Next();
    ExpectShown(0, "0", false);
    store->Previous();
    ExpectShown(0, "0", false);
}

TEST_F(StoreManagerTest, BrowsingWrapsAroundBothWays) {
    BuildMenu();
    // Previous from bus 0 of four lands on 3, and Next from 3 comes back to 0.
    store->Previous();
    ExpectShown(3, "30000", true);
    store->Next();
    ExpectShown(0, "0", false);
    store->Next();
    ExpectShown(1, "5000", true);
}

TEST_F(StoreManagerTest, BuyingNeedsTheFullPriceAndStoresTheNearestIntegerHalvesToEven) {
    struct Case {
        int cash;
        float price;
        bool bought;
        int storedCash;
        const char* label;
    };
    // Cash equal to the price is enough. Both fractions are halves: 10000 - 1.5 = 9998.5 is stored
    // as 9998 and 10001 - 0.5 = 10000.5 as 10000, where rounding halves up would give 9999 and
    // 10001. The label keeps the half.
    for (const Case& c :
         {Case{5000, 5000.0f, true, 0, "0"}, Case{4999, 5000.0f, false, 4999, "4999"},
          Case{10000, 1.5f, true, 9998, "9998.5"}, Case{10001, 0.5f, true, 10000, "10000.5"}}) {
        SCOPED_TRACE(std::to_string(c.cash) + " for " + std::to_string(c.price));
        // A purchase in one row would carry over into the next through the preferences, so each
        // row sets cash, lock and choice again.
        SetPref(keys::kTotalCash, c.cash);
        SetPref(keys::PlayerLockKey(1), 0);
        SetPref(keys::kSelectedPlayer, 0);
        BuildMenu({{0.0f, 0.5f}, {c.price, 0.6f}});
        // Cleared so that the log check below sees this row's message and not one from an earlier
        // row.
        app.GetLog().ClearCaptured();
        store->Next();
        store->Buy();
        EXPECT_EQ(Pref(keys::kTotalCash), c.storedCash);
        EXPECT_EQ(store->TotalCash->text, c.label);
        EXPECT_EQ(Pref(keys::PlayerLockKey(1)), c.bought ? 1 : 0);
        EXPECT_EQ(Pref(keys::kSelectedPlayer), 0); // buying does not choose
        EXPECT_TRUE(Dialogue().IsActiveSelf());
        EXPECT_EQ(message->text, c.bought ? "Purchased!" : "Not Enough Coins!");
        EXPECT_EQ(Logged("Not Enough Coins!"), !c.bought);
        EXPECT_EQ(Panels(), kMenuOnly);
        if (c.bought)
            ExpectShown(1, "0", false);
        else
            ExpectShown(1, FormatGeneral(c.price), true);
    }
}

TEST_F(StoreManagerTest, TheHintUnderTheButtonSaysHowMuchCashTheShownLockedBusStillNeeds) {
    SetPref(keys::kTotalCash, 4000);
    BuildMenu();
    BuyHint& hint = Add<BuyHint>(scene(), "Hint", nullptr);
    hint.store = store;
    hint.label = &Add<Text>(scene(), "Shortfall", nullptr);
    const struct {
        const char* shown;
        const char* text;
    } rows[] = {
        {"bus 1 at 5000", "1000 more cash needed"},
        {"bus 2 at 12000", "8000 more cash needed"},
        {"bus 3 at 30000", "26000 more cash needed"},
        {"bus 0, owned", ""},
    };
    // Starting from bus 0, four steps of Next visit 1, 2, 3 and 0. The hint is price less cash, so
    // 12000 - 4000 gives 8000, and it is refreshed by a frame after each step.
    for (const auto& row : rows) {
        store->Next();
        StepFrames(1);
        EXPECT_EQ(hint.label->text, row.text) << row.shown;
    }
    SetPref(keys::kTotalCash, 5000); // enough for bus 1, read afresh by a new visit
    BuildMenu();
    // The rebuild replaced the scene that held the first hint, so the new one needs a hint of its
    // own.
    BuyHint& again = Add<BuyHint>(scene(), "Hint", nullptr);
    again.store = store;
    again.label = &Add<Text>(scene(), "Shortfall", nullptr);
    store->Next();
    StepFrames(1);
    EXPECT_EQ(again.label->text, "") << "affordable";
}

TEST_F(StoreManagerTest, TheRewardCutsTheFractionOff) {
    SetPref(keys::kTotalCash, 10000);
    BuildMenu({{0.0f, 0.5f}, {1.5f, 0.6f}});
    store->Next();
    store->Buy(); // 9998.5 left, stored as 9998
    // The reward of 100 is added to the 9998.5 still held by the store. Starting from the stored
    // 9998 the label would read 10098.
    store->RewardForWatchVideo();
    EXPECT_EQ(Pref(keys::kTotalCash), 10098);
    EXPECT_EQ(store->TotalCash->text, "10098.5");
}

TEST_F(StoreManagerTest, PressingAgainOnABoughtBusOpensThePickerAndChoosesIt) {
    BuildMenu();
    menu->Store();
    store->Next();
    store->Buy();
    EXPECT_EQ(Pref(keys::kSelectedPlayer), 0);
    EXPECT_EQ(Panels(), kStoreOnly);
    // The bus is owned by now, so this press chooses it. The first press left the choice at 0 and
    // the store open.
    store->Buy();
    EXPECT_EQ(Panels(), kLevelSelectionOnly);
    EXPECT_EQ(Pref(keys::kSelectedPlayer), 1);
    EXPECT_EQ(menu->TotalCash2->text, "5000");
}

TEST_F(StoreManagerTest, ASecondMessageReplacesTheFirstAndClosesThreeSecondsAfterIt) {
    BuildMenu();
    menu->Store();
    store->AddCashWatchVideo();
    EXPECT_TRUE(Dialogue().IsActiveSelf());
    EXPECT_EQ(message->text, "Watch to Get Cash");
    StepSeconds(1.0f, kStep);
    // Previous wraps to bus 3, the 30000 one, so the purchase fails and brings up the second
    // message 1 s after the first.
    store->Previous();
    store->Buy(); // 30000 for 10000
    EXPECT_EQ(message->text, "Not Enough Coins!");
    StepSeconds(2.75f, kStep); // the first message's 3 s are over
    EXPECT_TRUE(Dialogue().IsActiveSelf());
    // This frame reaches 4 s, three after the second message. The first one's time ran out at 3 s
    // without closing the dialogue.
    StepFrames(1, kStep);
    EXPECT_FALSE(Dialogue().IsActiveSelf());
}

} // namespace
} // namespace citybus::test
