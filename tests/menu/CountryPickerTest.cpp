/*
 * Checks the country and continent pickers of the menu scene. Picks are made by calling the
 * handlers directly, and their effects are read from stored preferences, from which marks, groups
 * and panels are active, and from the captured log. The last test also runs time forward to see
 * the chosen game scene load.
 */
#include "tests/menu/MenuScene.h"

#include <set>

namespace citybus::test {
namespace {

using CountryPickerTest = MenuScene;

TEST_F(CountryPickerTest, ACountryPickStoresTheCountryMarksItAndFixesTheCity) {
    BuildMenu();
    struct Case {
        int country;
        int lowestCity, highestCity;
    };
    // Equal bounds demand one exact city, such as city 3 for country 3. Countries 5 and 6 draw at
    // random, so only the range 1 to 3 can be checked here.
    for (const Case& c : {Case{0, 1, 1}, Case{3, 3, 3}, Case{4, 4, 4}, Case{5, 1, 3}, Case{6, 1, 3}}) {
        SCOPED_TRACE(c.country);
        // Drops the lines of earlier picks, so the count below covers this pick alone.
        app.GetLog().ClearCaptured();
        picker->onClickLevel(c.country);
        EXPECT_EQ(Pref(keys::kSelectedCountry), c.country);
        EXPECT_GE(Pref(keys::kCurrentLevel), c.lowestCity);
        EXPECT_LE(Pref(keys::kCurrentLevel), c.highestCity);
        EXPECT_EQ(Active(countryMarks), OnlyAt(countryMarks.size(), static_cast<std::size_t>(c.country)));
        // One mark line per image.
        EXPECT_EQ(app.GetLog().CountStartingWith(std::to_string(c.country) + "------->"), kCountries);
    }
}

TEST_F(CountryPickerTest, RandomCitiesStayWithinOneToThree) {
    BuildMenu();
    std::set<int> cities;
    // Alternates between countries 5 and 6. With even odds, the chance that 300 draws miss one of
    // three cities is about 3 × (2/3)^300, which is practically nil.
    for (int draw = 0; draw < 300; ++draw) {
        picker->onClickLevel(5 + draw % 2);
        cities.insert(Pref(keys::kCurrentLevel));
    }
    EXPECT_EQ(cities, (std::set<int>{1, 2, 3}));
}

TEST_F(CountryPickerTest, AContinentPickOpensItsCountryGroupAndSelectorMarksIt) {
    BuildMenu();
    menu->ShowLevelSelection();
    picker->onContinentSelect(2);
    // A continent pick stores its number as the level as well as the continent.
    EXPECT_EQ(Pref(keys::kCurrentLevel), 2);
    EXPECT_EQ(Pref(keys::kCurrentContinent), 2);
    EXPECT_FALSE(picker->LevelSelectionPanel->IsActiveSelf());
    EXPECT_TRUE(picker->CountryPanel->IsActiveSelf());
    EXPECT_TRUE(Logged("2"));
    EXPECT_EQ(Active(groups), OnlyAt(groups.size(), 2));

    picker->Selector();
    // Marks are offset by one from continent numbers, so continent 2 lights mark 1, while its
    // group above has index 2.
    EXPECT_EQ(Active(continentMarks), OnlyAt(continentMarks.size(), 1));
    EXPECT_TRUE(Logged("Value of I----->1"));
    EXPECT_TRUE(Logged("in City Selector if"));

    // Leaving the country panel hides the groups until the next continent pick.
    picker->CountryPanel->SetActive(false);
    EXPECT_EQ(Active(groups), std::vector<bool>(groups.size(), false));
}

TEST_F(CountryPickerTest, OnlyTheFirstCountryPickEverMarksProgress) {
    BuildMenu();
    const std::string line(LevelSelection::kFirstPickLog);
    picker->onClickLevel(2);
    EXPECT_EQ(Pref(keys::kRoute), 1);
    EXPECT_EQ(app.GetLog().CountStartingWith(line), 1);
    picker->onClickLevel(3);
    // The log is not cleared between the picks, so a count still at 1 means the second pick added
    // no line.
    EXPECT_EQ(app.GetLog().CountStartingWith(line), 1);
    EXPECT_EQ(Pref(keys::kRoute), 1);
}

TEST_F(CountryPickerTest, BackShowsTheStore) {
    BuildMenu();
    // Opens another panel first, so that going back has something to change.
    menu->ShowLevelSelection();
    picker->onClickBack();
    EXPECT_EQ(Panels(), kStoreOnly);
}

TEST_F(CountryPickerTest, NextLoadsGamePlayFourSecondsLater) {
    BuildMenu();
    picker->onClickLevel(1);
    picker->OnClickNext();
    EXPECT_EQ(Panels(), kLoadingOnly);
    // Stops short of the four seconds, and the single frame after it has to cover the rest, so
    // loading too early or too late both fail.
    StepSeconds(3.75f, kStep);
    EXPECT_EQ(scene().GetName(), "Test");
    StepFrames(1, kStep);
    EXPECT_EQ(scene().GetName(), "GamePlay");
}

} // namespace
} // namespace citybus::test
