#pragma once

#include "platform/Component.h"

#include <string>

namespace citybus {

/// The ad bootstrap: configures the ad manager with the scene's unit ids, or with the ad network's
/// test units, asks for the interstitials and shows the top banner.
class ADS_Init : public ComponentOf<ADS_Init> {
    CITYBUS_COMPONENT(ADS_Init)
public:
    // Scene contract, filled from the content settings.
    std::string Int_ID_1;
    std::string Int_ID_2;
    std::string Int_ID_3;
    std::string Center_Banner_ID;
    std::string Right_banner_id;
    std::string video_ads_id; ///< the video-ad game id, used in both modes
    bool isTestAds = false;
    std::string banner_test_id;       ///< the network's published test banner unit
    std::string interstitial_test_id; ///< the network's published test interstitial unit

    void Start() override;
    const InvokeTable& Invokables() const override;

    void ShowBanner_TOp();
    void ShowRightBanner();
    void showInterstitial();
};

} // namespace citybus
