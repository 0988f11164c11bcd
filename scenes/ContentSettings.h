#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace citybus {

class ADS_Init;
class ContentReader;

/// The game's settings from content/settings.json: the ad bootstrap's units, video game id and test
/// switch, and the web addresses the menus open.
class ContentSettings {
public:
    struct Ads {
        bool testMode = true;
        std::array<std::string, 3> interstitialUnitIds;
        std::string centerBannerUnitId;
        std::string rightBannerUnitId;
        std::string videoGameId;
        std::string testBannerUnitId; ///< the ad network's published test units
        std::string testInterstitialUnitId;
    };
    /// https addresses.
    struct Web {
        std::string privacyPolicy;
        std::string publisherPage;
        std::string storePage;
    };

    static constexpr std::string_view kFileName = "settings.json";

    Ads ads;
    Web web;

    /// Reads settings.json in a content directory. On bad content returns nothing, and `error` is one
    /// line naming the file, the entry and the field.
    static std::optional<ContentSettings> Load(const std::string& directory, std::string& error);
    /// Parses settings text; `source` names it in errors.
    static std::optional<ContentSettings> Parse(const std::string& text, const std::string& source,
                                                std::string& error);

    void ConfigureAdBootstrap(ADS_Init& bootstrap) const;

private:
    static std::optional<ContentSettings> Read(const ContentReader& file, std::string& error);
};

} // namespace citybus
