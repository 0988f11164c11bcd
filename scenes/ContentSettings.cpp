#include "scenes/ContentSettings.h"

#include "ads/ADS_Init.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

namespace citybus {

namespace {

using nlohmann::json;

/// Reads fields of one entry; the first problem is kept with its place.
class EntryReader {
public:
    EntryReader(const json& root, std::string source, std::string entry, std::string& error)
        : m_source(std::move(source)), m_entry(std::move(entry)), m_error(error) {
        auto it = root.find(m_entry);
        if (it == root.end() || !it->is_object())
            Fail(m_source + ": " + m_entry + ": missing, or not an object");
        else
            m_object = &*it;
    }

    bool Ok() const { return m_error.empty(); }

    void Text(const char* field, std::string& out) {
        const json* value = Field(field);
        if (!value) return;
        if (!value->is_string() || value->get_ref<const std::string&>().empty())
            return Fail(Place(field) + ": must be a non-empty text");
        out = value->get<std::string>();
    }
    void Flag(const char* field, bool& out) {
        const json* value = Field(field);
        if (!value) return;
        if (!value->is_boolean()) return Fail(Place(field) + ": must be true or false");
        out = value->get<bool>();
    }
    template <std::size_t N> void Texts(const char* field, std::array<std::string, N>& out) {
        const json* value = Field(field);
        if (!value) return;
        if (!value->is_array() || value->size() != N)
            return Fail(Place(field) + ": must be a list of " + std::to_string(N) + " texts");
        for (std::size_t i = 0; i < N; ++i) {
            const json& item = (*value)[i];
            if (!item.is_string() || item.get_ref<const std::string&>().empty())
                return Fail(Place(field, i) + ": must be a non-empty text");
            out[i] = item.get<std::string>();
        }
    }
    void Address(const char* field, std::string& out) {
        Text(field, out);
        constexpr std::string_view kScheme = "https://";
        if (Ok() && (out.size() <= kScheme.size() || out.compare(0, kScheme.size(), kScheme) != 0))
            Fail(Place(field) + ": must be an https:// address");
    }

private:
    const json* Field(const char* field) {
        if (!Ok() || !m_object) return nullptr;
        auto it = m_object->find(field);
        if (it == m_object->end()) {
            Fail(Place(field) + ": missing");
            return nullptr;
        }
        return &*it;
    }
    /// "settings.json: ads.interstitialUnitIds[1]"
    std::string Place(const char* field) const { return m_source + ": " + m_entry + "." + field; }
    std::string Place(const char* field, std::size_t index) const {
        return Place(field) + "[" + std::to_string(index) + "]";
    }
    void Fail(std::string message) {
        if (m_error.empty()) m_error = std::move(message);
    }

    std::string m_source;
    std::string m_entry;
    std::string& m_error;
    const json* m_object = nullptr;
};

} // namespace

std::optional<ContentSettings> ContentSettings::Load(const std::string& directory, std::string& error) {
    std::ifstream file(directory + "/" + std::string(kFileName));
    if (!file) {
        error = std::string(kFileName) + ": cannot be read in " + directory;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), std::string(kFileName), error);
}

std::optional<ContentSettings> ContentSettings::Parse(const std::string& text, const std::string& source,
                                                      std::string& error) {
    error.clear();
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& failure) {
        error = source + ": not valid JSON: " + failure.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = source + ": must hold an object";
        return std::nullopt;
    }

    ContentSettings settings;
    EntryReader ads(root, source, "ads", error);
    ads.Flag("testMode", settings.ads.testMode);
    ads.Texts("interstitialUnitIds", settings.ads.interstitialUnitIds);
    ads.Text("centerBannerUnitId", settings.ads.centerBannerUnitId);
    ads.Text("rightBannerUnitId", settings.ads.rightBannerUnitId);
    ads.Text("videoGameId", settings.ads.videoGameId);
    ads.Text("testBannerUnitId", settings.ads.testBannerUnitId);
    ads.Text("testInterstitialUnitId", settings.ads.testInterstitialUnitId);
    EntryReader web(root, source, "web", error);
    web.Address("privacyPolicy", settings.web.privacyPolicy);
    web.Address("publisherPage", settings.web.publisherPage);
    web.Address("storePage", settings.web.storePage);
    if (!error.empty()) return std::nullopt;
    return settings;
}

void ContentSettings::ConfigureAdBootstrap(ADS_Init& bootstrap) const {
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
