/*
 * Turns settings JSON into a ContentSettings and copies its ad part into the ad bootstrap. Load
 * and Parse differ only in where the text comes from; both wrap the parsed root in a ContentReader
 * and pass it to Read, which fills the fields in a fixed order and stops at the first bad one.
 * ContentError does not leave these functions: it becomes the `error` line and an empty result.
 */
#include "scenes/ContentSettings.h"

#include "ads/ADS_Init.h"

#include "scenes/ContentReader.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace citybus {

namespace {

/// Ad ids and web addresses may be longer than names.
constexpr std::size_t kMaxAddressBytes = 2000;

// The open range makes List check only that this is a list, so a wrong count gets a message with
// the exact number wanted. A bad text is named by its index.
template <std::size_t N> void Texts(const ContentReader& list, std::array<std::string, N>& out) {
    if (list.List(0, SIZE_MAX) != N) list.Fail("must be a list of " + std::to_string(N) + " texts");
    for (std::size_t i = 0; i < N; ++i)
        out[i] = list[i].Text(kMaxAddressBytes);
}

std::string Address(const ContentReader& field) {
    std::string text = field.Text(kMaxAddressBytes);
    constexpr std::string_view kScheme = "https://";
    if (text.size() <= kScheme.size() || text.compare(0, kScheme.size(), kScheme) != 0)
        field.Fail("must be an https:// address");
    return text;
}

} // namespace

std::optional<ContentSettings> ContentSettings::Load(const std::string& directory, std::string& error) {
    try {
        const std::string name(kFileName);
        // The parsed JSON is a temporary that lives to the end of this statement, so Read must
        // finish within it; a reader kept in a variable would be left dangling.
        return Read(ContentReader(ContentReader::ReadFile(directory, name), name), error);
    } catch (const ContentError& failure) {
        error = failure.message;
    }
    return std::nullopt;
}

std::optional<ContentSettings> ContentSettings::Parse(const std::string& text, const std::string& source,
                                                      std::string& error) {
    try {
        return Read(ContentReader(ContentReader::Parse(text, source), source), error);
    } catch (const ContentError& failure) {
        error = failure.message;
    }
    return std::nullopt;
}

std::optional<ContentSettings> ContentSettings::Read(const ContentReader& file, std::string& error) {
    // Clears any earlier message, so after a success `error` is empty.
    error.clear();
    try {
        // Filled locally and returned only when complete, so a failure halfway does not expose
        // partial settings.
        ContentSettings settings;
        const ContentReader ads = file.Field("ads");
        settings.ads.testMode = ads.Field("testMode").Flag();
        Texts(ads.Field("interstitialUnitIds"), settings.ads.interstitialUnitIds);
        settings.ads.centerBannerUnitId = ads.Field("centerBannerUnitId").Text(kMaxAddressBytes);
        settings.ads.rightBannerUnitId = ads.Field("rightBannerUnitId").Text(kMaxAddressBytes);
        settings.ads.videoGameId = ads.Field("videoGameId").Text(kMaxAddressBytes);
        settings.ads.testBannerUnitId = ads.Field("testBannerUnitId").Text(kMaxAddressBytes);
        settings.ads.testInterstitialUnitId = ads.Field("testInterstitialUnitId").Text(kMaxAddressBytes);
        const ContentReader web = file.Field("web");
        settings.web.privacyPolicy = Address(web.Field("privacyPolicy"));
        settings.web.publisherPage = Address(web.Field("publisherPage"));
        settings.web.storePage = Address(web.Field("storePage"));
        return settings;
    } catch (const ContentError& failure) {
        error = failure.message;
    }
    return std::nullopt;
}

void ContentSettings::ConfigureAdBootstrap(ADS_Init& bootstrap) const {
    // Position in the file's list decides which id goes where; Texts has already made sure there
    // are exactly three.
    bootstrap.Int_ID_1 = ads.interstitialUnitIds[0];
    bootstrap.Int_ID_2 = ads.interstitialUnitIds[1];
    bootstrap.Int_ID_3 = ads.interstitialUnitIds[2];
    bootstrap.Center_Banner_ID = ads.centerBannerUnitId;
    bootstrap.Right_banner_id = ads.rightBannerUnitId;
    bootstrap.video_ads_id = ads.videoGameId;
    bootstrap.isTestAds = ads.testMode;
    bootstrap.banner_test_id = ads.testBannerUnitId;
    bootstrap.interstitial_test_id = ads.testInterstitialUnitId;
}

} // namespace citybus
