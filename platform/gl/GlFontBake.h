#pragma once

#include <memory>
#include <string>
#include <thread>

struct ImFont;
struct ImFontAtlas;

namespace citybus {

/// The 2D layer's font atlas, rasterised on a worker thread: it needs no GL context, so it is
/// started before the window opens and is ready by the time the renderer starts.
class GlFontBake {
public:
    /// The sizes the atlas holds (px); text takes the nearer one, scaled.
    static constexpr float kSmallPixels = 24.0f;
    static constexpr float kLargePixels = 48.0f;

    struct Fonts {
        Fonts();
        ~Fonts();
        Fonts(Fonts&&) noexcept;
        Fonts& operator=(Fonts&&) noexcept;

        std::unique_ptr<ImFontAtlas> atlas;
        ImFont* small = nullptr;
        ImFont* large = nullptr;   ///< null with the built-in fallback font
        bool fallback = false;     ///< the font file was missing or unreadable
        int width = 0, height = 0; ///< px of the atlas, one byte each
    };

    /// Starts baking the TrueType file at `path` at both sizes.
    explicit GlFontBake(std::string path);
    ~GlFontBake();
    GlFontBake(const GlFontBake&) = delete;
    GlFontBake& operator=(const GlFontBake&) = delete;

    /// Waits for the worker; the atlas is built, its glyphs ready as one byte a pixel. Once only.
    Fonts Take();
    /// The same bake on the calling thread, for a caller with nothing to do meanwhile.
    static Fonts BakeHere(const std::string& path);

private:
    std::string m_path;
    Fonts m_fonts;
    std::thread m_worker;
};

} // namespace citybus
