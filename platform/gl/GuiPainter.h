#pragma once

#include "platform/ads/LocalAdNetwork.h"
#include "platform/gl/CanvasScale.h"

#include <imgui.h>
#include <string_view>
#include <vector>

namespace citybus {

class GlTextureCache;
class GuiOverlay;
class PointerRouter;
class WidgetLayout;
struct Widget;

/// The 2D layer as Dear ImGui draw lists: widgets in layout order, then the immediate-mode
/// overlay, then ads on top of everything.
class GuiPainter {
public:
    /// Fonts baked at two sizes; text picks the nearer one and scales it.
    struct Fonts {
        ImFont* small = nullptr;
        ImFont* large = nullptr;
    };

    explicit GuiPainter(Fonts fonts) : m_fonts(fonts) {}

    /// `skip`: a widget left out (a backdrop the 3D view took in), or null.
    void PaintWidgets(ImDrawList& list, const WidgetLayout& layout, const PointerRouter& pointer,
                      const Widget* skip = nullptr) const;
    void PaintOverlay(ImDrawList& list, const GuiOverlay& overlay, GlTextureCache& textures) const;
    void PaintAds(ImDrawList& list, const std::vector<AdOverlay>& ads, const CanvasScale& scale) const;

private:
    ImFont* FontFor(float pixels) const;
    void PaintImage(ImDrawList& list, const Widget& widget, const PointerRouter& pointer,
                    float uniform) const;
    void PaintScrollbar(ImDrawList& list, const Widget& widget, float uniform) const;
    /// Lines centred in the rectangle, wrapped at its width.
    void PaintText(ImDrawList& list, std::string_view text, const ImVec2& min, const ImVec2& max,
                   float pixels, ImU32 color) const;
    void PaintBanner(ImDrawList& list, const AdOverlay& ad) const;
    void PaintFullScreenAd(ImDrawList& list, const AdOverlay& ad, float uniform) const;
    void PaintBadge(ImDrawList& list, const AdOverlay& ad) const;

    Fonts m_fonts;
};

} // namespace citybus
