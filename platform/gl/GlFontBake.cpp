#include "platform/gl/GlFontBake.h"

#include <fstream>
#include <imgui.h>
#include <sstream>
#include <vector>

// The rasteriser and packer Dear ImGui's atlas bakes with, built here for it.
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace citybus {

namespace {

/// The whole file in memory Dear ImGui may free; empty when it cannot be read.
std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // In blocks: a character at a time costs a call each where the stream's reads are not inlined.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    return std::vector<char>(text.begin(), text.end());
}

} // namespace

GlFontBake::Fonts::Fonts() = default;
GlFontBake::Fonts::~Fonts() = default;
GlFontBake::Fonts::Fonts(Fonts&&) noexcept = default;
GlFontBake::Fonts& GlFontBake::Fonts::operator=(Fonts&&) noexcept = default;

GlFontBake::GlFontBake(std::string path) : m_path(std::move(path)) {
    m_worker = std::thread([this] { m_fonts = BakeHere(m_path); });
}

GlFontBake::~GlFontBake() {
    if (m_worker.joinable()) m_worker.join();
}

GlFontBake::Fonts GlFontBake::BakeHere(const std::string& path) {
    Fonts fonts;
    auto atlas = std::make_unique<ImFontAtlas>();
    atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    const std::vector<char> file = path.empty() ? std::vector<char>() : ReadFile(path);
    if (!file.empty()) {
        // The file is read once for both sizes; the atlas keeps no copy of it after the build.
        ImFontConfig small;
        small.FontDataOwnedByAtlas = false;
        small.OversampleH = 2; // horizontal oversampling only where it shows: small text
        ImFontConfig large = small;
        large.OversampleH = 1;
        void* data = const_cast<char*>(file.data());
        const int size = static_cast<int>(file.size());
        fonts.small = atlas->AddFontFromMemoryTTF(data, size, kSmallPixels, &small);
        fonts.large = atlas->AddFontFromMemoryTTF(data, size, kLargePixels, &large);
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    if (fonts.small && fonts.large) atlas->GetTexDataAsAlpha8(&pixels, &width, &height);
    if (!pixels) {
        atlas->Clear();
        fonts = Fonts{};
        fonts.fallback = true;
        fonts.small = atlas->AddFontDefault();
        atlas->GetTexDataAsAlpha8(&pixels, &width, &height);
    }
    atlas->ClearInputData();
    fonts.width = width;
    fonts.height = height;
    fonts.atlas = std::move(atlas);
    return fonts;
}

GlFontBake::Fonts GlFontBake::Take() {
    if (m_worker.joinable()) m_worker.join();
    return std::move(m_fonts);
}

} // namespace citybus
