/*
 * Feeds the settings loader first the shipped settings.json as it stands, whose values must reach
 * the ad bootstrap, and then damaged copies, which must be refused with an exact message. The
 * damage is done to text in memory and handed to Parse, so no file on disk changes. Load is used
 * for the real content directory and for a directory that does not exist. The edits are located by
 * searching the shipped text, so rewording or re-indenting that file can break cases here.
 */
#include "scenes/ContentSettings.h"
#include "ads/ADS_Init.h"
#include "platform/ads/LocalAdNetwork.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace citybus {
namespace {

const std::string kContent = CITYBUS_CONTENT_DIR;

// Gives an empty string when the file cannot be opened; the search for each edit then fails and
// stops the test.
std::string ShippedText() {
    std::ifstream file(kContent + "/settings.json");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ContentSettings, ShippedSettingsConfigureTheAdBootstrap) {
    std::string error;
    const auto settings = ContentSettings::Load(kContent, error);
    ASSERT_TRUE(settings) << error;
    ADS_Init bootstrap;
    settings->ConfigureAdBootstrap(bootstrap);
    EXPECT_EQ(bootstrap.Int_ID_2, settings->ads.interstitialUnitIds[1]);
    EXPECT_EQ(bootstrap.Right_banner_id, settings->ads.rightBannerUnitId);
    EXPECT_EQ(bootstrap.video_ads_id, settings->ads.videoGameId);
    EXPECT_EQ(bootstrap.isTestAds, settings->ads.testMode);
    // The test units are the ad network's published ones.
    EXPECT_EQ(bootstrap.banner_test_id, LocalAdNetwork::kTestBannerUnitId);
    EXPECT_EQ(bootstrap.interstitial_test_id, LocalAdNetwork::kTestInterstitialUnitId);
    EXPECT_EQ(settings->web.storePage.rfind("https://", 0), 0u);
}

TEST(ContentSettings, BadSettingsNameTheFileTheEntryAndTheField) {
    struct Case {
        std::string from, to; // one edit of the shipped text
        std::string error;
    };
    // The edits leave the JSON well formed except for the number too large for a double and the
    // dropped comma, which fail in the parser before any field is looked at. Taking out the third
    // interstitial id removes its leading comma too, so the list is valid but one short.
    const Case cases[] = {
        {"\"videoGameId\"", "\"videoGameID\"", "settings.json: ads.videoGameId: missing"},
        {"\"testMode\": true", "\"testMode\": \"yes\"", "settings.json: ads.testMode: must be true or false"},
        {"\"cbads-7f3e21a9/interstitial-1003\"", "\"\"",
         "settings.json: ads.interstitialUnitIds[2]: must be a non-empty text"},
        {",\n      \"cbads-7f3e21a9/interstitial-1003\"", "",
         "settings.json: ads.interstitialUnitIds: must be a list of 3 texts"},
        {"https://citybus-game.example.com/store", "http://citybus-game.example.com/store",
         "settings.json: web.storePage: must be an https:// address"},
        {"\"web\"", "\"links\"", "settings.json: web: missing"},
        {"\"testMode\": true", "\"testMode\": 1", "settings.json: ads.testMode: must be true or false"},
        {"\"testMode\": true", "\"testMode\": 1e400",
         "settings.json: not valid JSON at line 3, column 17: number overflow parsing '1e400'"},
        {"\"testMode\": true,", "\"testMode\": true",
         "settings.json: not valid JSON at line 4, column 5: syntax error while parsing object - unexpected "
         "string literal; expected '}'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::string text = ShippedText();
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        std::string error;
        EXPECT_FALSE(ContentSettings::Parse(text, "settings.json", error));
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // The text ends after 8 characters, so the parser reports column 9. Just the start of the
    // message is compared, which leaves the parser's own wording free.
    EXPECT_FALSE(ContentSettings::Parse("{\"ads\": ", "settings.json", error));
    EXPECT_EQ(error.rfind("settings.json: not valid JSON at line 1, column 9: ", 0), 0u) << error;
    EXPECT_FALSE(ContentSettings::Parse("[]", "settings.json", error));
    EXPECT_EQ(error, "settings.json: must hold an object");
    EXPECT_FALSE(ContentSettings::Load("/nonexistent", error));
    EXPECT_EQ(error, "settings.json: cannot be read from /nonexistent: missing");
}

} // namespace
} // namespace citybus
