#include "ads/ADS_Init.h"

#include "ads/ADSManager.h"
#include "platform/Application.h"

#include <string_view>

namespace citybus {

namespace {

// The bootstrap's calls are not one of the scenes' wrappers, but a failing ad SDK must not end the
// game either: a failure stops the rest of the bootstrap step and is logged under this prefix.
constexpr std::string_view kFailurePrefix = "ADS_Init ==> ";

} // namespace

void ADS_Init::Start() {
    ADSManager::Wrapped(GetApp(), kFailurePrefix, [this](ADSManager& ads) {
        if (isTestAds) {
            ads.Init_Interstitial(interstitial_test_id, interstitial_test_id, interstitial_test_id,
                                  video_ads_id);
            ads.Init_Banners(banner_test_id, banner_test_id);
        } else {
            ads.Init_Interstitial(Int_ID_1, Int_ID_2, Int_ID_3, video_ads_id);
            ads.Init_Banners(Center_Banner_ID, Right_banner_id);
        }
        ads.RequestAds();
        ads.ShowTopBanner();
    });
}

const InvokeTable& ADS_Init::Invokables() const {
    static const InvokeTable table{
        InvokableOf<ADS_Init>::Of("ShowBanner_TOp", &ADS_Init::ShowBanner_TOp),
        InvokableOf<ADS_Init>::Of("ShowRightBanner", &ADS_Init::ShowRightBanner),
        InvokableOf<ADS_Init>::Of("showInterstitial", &ADS_Init::showInterstitial)};
    return table;
}

void ADS_Init::ShowBanner_TOp() {
    ADSManager::Wrapped(GetApp(), kFailurePrefix, [](ADSManager& ads) { ads.ShowTopBanner(); });
}

void ADS_Init::ShowRightBanner() {
    ADSManager::Wrapped(GetApp(), kFailurePrefix, [](ADSManager& ads) { ads.ShowRightBanner(); });
}

void ADS_Init::showInterstitial() {
    ADSManager::Wrapped(GetApp(), kFailurePrefix, [](ADSManager& ads) { ads.ShowAds(); });
}

} // namespace citybus
