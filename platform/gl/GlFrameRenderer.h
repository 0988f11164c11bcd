#pragma once

#include "platform/gl/PngWriter.h"

#include <memory>
#include <optional>
#include <string>

namespace citybus {

class Application;
class GlFontBake;
class Logger;
class PointerRouter;

/// Draws a whole frame into the current OpenGL context: the scene's cameras, then the widgets,
/// the overlay and the ads through Dear ImGui. A frame identical to the last one drawn is not
/// drawn again, so a still menu costs almost nothing.
class GlFrameRenderer {
public:
    struct Settings {
        std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        /// Unset: on, except on a software rasteriser, where they would halve the frame rate.
        std::optional<bool> shadows;
        /// The 3D view's size as a fraction of the window's (0.25 to 1; the 2D layer stays sharp), for a
        /// machine too slow for the full size. Unset: 1, drawn straight into the window, software
        /// rasterisers included (two cores hold 60 frames a second at 1280x720).
        std::optional<float> renderScale;
        /// Samples a pixel of the 3D view's multisampling (below 2: none). Unset: 4 on a GPU, none
        /// on a software rasteriser, which pays for every sample on the CPU and has no time for an
        /// edge-smoothing pass either.
        std::optional<int> antialiasing;
    };

    static constexpr int kGpuSamples = 4;

    /// Needs a current GL 3.3 core context; null (and logged) when the renderer cannot start.
    /// `fonts`, started before the window opened, is the 2D layer's font (null: baked here).
    static std::unique_ptr<GlFrameRenderer> Create(Logger& log, const Settings& settings,
                                                   std::unique_ptr<GlFontBake> fonts = nullptr);
    ~GlFrameRenderer();
    GlFrameRenderer(const GlFrameRenderer&) = delete;
    GlFrameRenderer& operator=(const GlFrameRenderer&) = delete;

    /// Builds the frame for a `width` × `height` pixel back buffer and draws it when it differs
    /// from the last one drawn or `force` is set. Returns whether it drew.
    bool Draw(Application& app, const PointerRouter& pointer, int width, int height, float deltaSeconds,
              bool force);
    /// A line shown at the bottom over everything (a saved screenshot); empty hides it.
    void SetNotice(std::string text);
    /// Changes the 3D view's scale from the next frame (unset: the default for this GPU).
    void SetRenderScale(std::optional<float> scale);
    float RenderScale() const;
    /// Samples a pixel of the 3D view's multisampling; 0 when there is none.
    int Antialiasing() const;
    /// The back buffer as drawn, rows top down.
    RgbaImage ReadPixels(int width, int height) const;

private:
    struct Impl;
    explicit GlFrameRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace citybus
