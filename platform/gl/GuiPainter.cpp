/*
 * Records the 2D layer into ImGui draw lists, working from rectangles held as x, y, width and
 * height. PaintWidgets() takes each widget through its image or button face, then its scrollbar,
 * then its text, so the label ends up on top. PaintOverlay() adds immediate-mode textures through
 * the texture cache, and PaintAds() draws banners and full-screen ads. Nothing here sorts by
 * depth: what is recorded later covers what came before, so the caller's order of calls decides
 * the layering. All labels pass through PaintText(), which wraps and centres them.
 */
#include "platform/gl/GuiPainter.h"

#include "platform/GameObject.h"
#include "platform/GuiOverlay.h"
#include "platform/gl/AdLayout.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/gl/PointerRouter.h"
#include "platform/gl/SpriteIconPainter.h"
#include "platform/gl/SpriteTable.h"
#include "platform/gl/WidgetLayout.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Scrollbar.h"
#include "platform/widgets/Text.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <glm/common.hpp>

namespace citybus {

namespace {

// Compared with the size after canvas scaling: a 24 px label at a scale of 1.5 is drawn at 36 px
// and takes the large font.
constexpr float kLargeFontFrom = 30.0f;   ///< px; text this big or bigger uses the large font
constexpr float kMaxCornerRadius = 18.0f; ///< canvas px
constexpr ImU32 kAdBadge = IM_COL32(250, 204, 21, 255);
constexpr ImU32 kAdInk = IM_COL32(20, 20, 24, 255);

ImU32 Color(const glm::vec4& c) {
    // Tints are products and mixes of several colours and may leave the 0 to 1 range, so they are
    // clamped before being packed into bytes.
    const glm::vec4 v = glm::clamp(c, 0.0f, 1.0f);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(v.r, v.g, v.b, v.a));
}

ImVec2 Min(const glm::vec4& rect) { return {rect.x, rect.y}; }
ImVec2 Max(const glm::vec4& rect) { return {rect.x + rect.z, rect.y + rect.w}; }

/// Normal, hovered, pressed and disabled looks of a button's colour.
glm::vec4 ButtonTint(glm::vec4 color, const Button& button, const PointerRouter& pointer) {
    // The order of the tests sets the priority: a disabled button shows neither press nor hover,
    // and a press hides the hover look.
    if (!button.interactable) return {glm::vec3(color) * 0.6f, color.a * 0.6f};
    if (pointer.IsPressed(button)) return {glm::vec3(color) * 0.72f, color.a};
    // Moves each channel 18% of the way to white: 0.5 becomes 0.59, and a channel already at 1
    // stays there.
    if (pointer.Hovered() == &button) return {glm::mix(glm::vec3(color), glm::vec3(1.0f), 0.18f), color.a};
    return color;
}

} // namespace

ImFont* GuiPainter::FontFor(float pixels) const {
    // Without a large font the small one is used at any size. The result can still be null when
    // neither was supplied, which PaintText() checks.
    return pixels >= kLargeFontFrom && m_fonts.large ? m_fonts.large : m_fonts.small;
}

void GuiPainter::PaintWidgets(ImDrawList& list, const WidgetLayout& layout, const PointerRouter& pointer,
                              const Widget* skip) const {
    const float uniform = layout.Scale().Uniform();
    for (const Widget& widget : layout.Widgets()) {
        // Compared by address, so `skip` must point into this layout's own widgets. Null matches
        // none of them.
        if (&widget == skip) continue;
        if (widget.image || widget.button) PaintImage(list, widget, pointer, uniform);
        if (widget.scrollbar) PaintScrollbar(list, widget, uniform);
        if (widget.text && !widget.text->text.empty()) {
            glm::vec4 color = widget.text->color;
            // The same 0.6 fade as the button's face and icon, so a disabled button dims as a
            // whole.
            if (widget.button && !widget.button->interactable) color.a *= 0.6f;
            PaintText(list, widget.text->text, Min(widget.window), Max(widget.window),
                      widget.text->fontSize * uniform, Color(color));
        }
    }
}

void GuiPainter::PaintImage(ImDrawList& list, const Widget& widget, const PointerRouter& pointer,
                            float uniform) const {
    // A button with no image of its own still needs a face to press.
    const SpriteLook look =
        SpriteTable::Find(widget.image ? std::string_view(widget.image->sprite) : "button");
    glm::vec4 color = look.fill * (widget.image ? widget.image->color : glm::vec4(1.0f));
    if (widget.button) color = ButtonTint(color, *widget.button, pointer);
    const glm::vec4& r = widget.window;
    const float fill = widget.image ? std::clamp(widget.image->fillAmount, 0.0f, 1.0f) : 1.0f;
    // An empty fill hides the whole widget face, outline and icon included, and leaves before a
    // clip has been pushed.
    if (fill <= 0.0f || r.z <= 0.0f || r.w <= 0.0f) return;

    const ImVec2 min = Min(r), max = Max(r);
    const ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float side = std::min(r.z, r.w);
    // Big panels keep small corners.
    const float radius = std::min(look.rounding * side, kMaxCornerRadius * uniform);
    // Only a partly filled image needs a clip of its own: each clip costs a draw call.
    const bool clipped = fill < 1.0f;
    // The fill grows from the left edge: 0.3 of a 200 px wide image shows the first 60 px. The
    // shape keeps its full size and is cut, so its corners do not squash as the value changes. The
    // push must stay paired with the pop at the end.
    if (clipped) list.PushClipRect(min, ImVec2(min.x + r.z * fill, max.y), true);
    // A look with a transparent fill skips the face and outline but still draws its icon below.
    if (color.a > 0.0f) {
        // Circles take as many segments as their size needs (the style's tessellation error):
        // a minimap's dot is a dozen, not the 48 a big button has.
        if (look.circle)
            list.AddCircleFilled(centre, side * 0.5f, Color(color));
        else
            list.AddRectFilled(min, max, Color(color), radius);
        if (look.outline) {
            const glm::vec4 edge(glm::mix(glm::vec3(color), glm::vec3(1.0f), 0.4f), color.a * 0.5f);
            // The radius is reduced by half the line's thickness, so the outline's outer edge
            // falls on the circle's edge. The 0 lets ImGui choose the number of segments.
            if (look.circle)
                list.AddCircle(centre, side * 0.5f - 0.75f * uniform, Color(edge), 0, 1.5f * uniform);
            else
                list.AddRect(min, max, Color(edge), radius, 0, 1.5f * uniform);
        }
    }
    // The icon takes the image's colour but not the hover and pressed tints; only the disabled
    // fade reaches it.
    glm::vec4 iconColor = look.iconColor * (widget.image ? widget.image->color : glm::vec4(1.0f));
    if (widget.button && !widget.button->interactable) iconColor.a *= 0.6f;
    SpriteIconPainter::Draw(list, look.icon, centre, side, Color(iconColor));
    if (clipped) list.PopClipRect();
}

void GuiPainter::PaintScrollbar(ImDrawList& list, const Widget& widget, float uniform) const {
    const glm::vec4& r = widget.window;
    // A square bar counts as horizontal, the same rule PointerRouter::Drag() uses to choose its
    // axis.
    const bool vertical = r.w > r.z;
    const float rounding = std::min(r.z, r.w) * 0.5f;
    list.AddRectFilled(Min(r), Max(r), IM_COL32(20, 26, 36, 170), rounding);
    const float value = std::clamp(widget.scrollbar->value, 0.0f, 1.0f);
    // The thumb is always a fifth of the track, so it travels over the other four fifths. On a 300
    // px tall track it is 60 px long, and a value of 0.25 puts its top 0.75 × 240 = 180 px down.
    const float length = (vertical ? r.w : r.z) * 0.2f;
    const float inset = 2.0f * uniform;
    ImVec2 min, max;
    if (vertical) {
        // Value 1 is the top, where screen y is smallest.
        const float top = r.y + (1.0f - value) * (r.w - length);
        min = ImVec2(r.x + inset, top + inset);
        max = ImVec2(r.x + r.z - inset, top + length - inset);
    } else {
        const float left = r.x + value * (r.z - length);
        min = ImVec2(left + inset, r.y + inset);
        max = ImVec2(left + length - inset, r.y + r.w - inset);
    }
    list.AddRectFilled(min, max, IM_COL32(235, 238, 245, 230), rounding);
}

void GuiPainter::PaintText(ImDrawList& list, std::string_view text, const ImVec2& min, const ImVec2& max,
                           float pixels, ImU32 color) const {
    ImFont* font = FontFor(pixels);
    if (!font || pixels <= 0.0f) return;
    const float scale = pixels / font->FontSize;
    // At least one font size wide, so a very narrow or inverted box still gives the wrapping a
    // usable width.
    const float width = std::max(max.x - min.x, pixels);
    struct Line {
        const char* begin;
        const char* end;
    };
    std::vector<Line> lines;
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    // Each pass handles the text up to the next line break. "ab\n\ncd" gives three lines with an
    // empty one in the middle, and a break at the very end adds an empty last line. The stored
    // pointers refer into `text`, which must outlive the drawing below.
    while (true) {
        const char* paragraph = std::find(cursor, end, '\n');
        if (cursor == paragraph) lines.push_back({cursor, cursor}); // an empty line keeps its height
        while (cursor < paragraph) {
            const char* wrap = font->CalcWordWrapPositionA(scale, cursor, paragraph, width);
            if (wrap <= cursor) wrap = cursor + 1; // a glyph wider than the box still shows
            lines.push_back({cursor, wrap});
            cursor = wrap;
            // Spaces at a wrap are dropped, since they would count in the next line's width and
            // push it off centre.
            while (cursor < paragraph && *cursor == ' ')
                ++cursor;
        }
        if (paragraph == end) break;
        cursor = paragraph + 1;
    }
    const float lineHeight = pixels;
    // Centres the block as a whole: three 20 px lines in a box from 0 to 100 start at 20. Text
    // taller than the box spills equally above and below, because nothing is clipped here.
    float y = (min.y + max.y) * 0.5f - lineHeight * static_cast<float>(lines.size()) * 0.5f;
    for (const Line& line : lines) {
        const float lineWidth = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, line.begin, line.end).x;
        list.AddText(font, pixels, ImVec2((min.x + max.x - lineWidth) * 0.5f, y), color, line.begin,
                     line.end);
        y += lineHeight;
    }
}

void GuiPainter::PaintOverlay(ImDrawList& list, const GuiOverlay& overlay, GlTextureCache& textures) const {
    for (const GuiOverlay::TextureDraw& draw : overlay.Draws()) {
        const ImVec2 min = Min(draw.rect), max = Max(draw.rect);
        const Texture2D* texture = draw.texture.get();
        // A one-pixel texture is its colour, as at the moment it was drawn.
        if (!texture || (texture->Width() == 1 && texture->Height() == 1)) {
            list.AddRectFilled(min, max, Color(draw.tint));
            continue;
        }
        // The draw list records only the id, so this texture must stay alive until the list has
        // been rendered.
        const GLuint id = textures.Image(draw.texture);
        // Texture rows run from the bottom up.
        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id)), min, max, ImVec2(0, 1),
                      ImVec2(1, 0));
    }
}

void GuiPainter::PaintAds(ImDrawList& list, const std::vector<AdOverlay>& ads,
                          const CanvasScale& scale) const {
    for (const AdOverlay& ad : ads) {
        if (ad.kind == AdOverlay::Kind::Banner)
            PaintBanner(list, ad);
        else
            PaintFullScreenAd(list, ad, scale.Uniform());
    }
}

void GuiPainter::PaintBadge(ImDrawList& list, const AdOverlay& ad) const {
    const glm::vec4 badge = AdLayout::Badge(ad);
    // Corner and text sizes follow the badge's height: a 20 px badge gets 4 px corners and 12.4 px
    // text.
    list.AddRectFilled(Min(badge), Max(badge), kAdBadge, badge.w * 0.2f);
    PaintText(list, "AD", Min(badge), Max(badge), badge.w * 0.62f, kAdInk);
}

void GuiPainter::PaintBanner(ImDrawList& list, const AdOverlay& ad) const {
    const ImVec2 min = Min(ad.rect), max = Max(ad.rect);
    list.AddRectFilled(min, max, IM_COL32(246, 244, 236, 245));
    list.AddRect(min, max, IM_COL32(60, 60, 70, 255), 0.0f, 0, 2.0f);
    PaintBadge(list, ad);
    const glm::vec4 badge = AdLayout::Badge(ad);
    // PaintText() does not clip, so a long unit id would otherwise run past the banner. The clip
    // comes after the border so that the border's line keeps its full thickness.
    list.PushClipRect(min, max, true);
    const std::string kind = ad.test ? "Test ad" : "Advertisement";
    // With a badge 20 px high, a banner from 40 px up counts as tall.
    if (ad.rect.w >= 2.0f * badge.w) {
        // A tall banner: the label under the corner tag, across the banner.
        const ImVec2 textMin(min.x + 8.0f, badge.y + badge.w);
        PaintText(list, kind + "\n" + ad.unitId, textMin, ImVec2(max.x - 8.0f, max.y - badge.w),
                  std::clamp(ad.rect.z * 0.06f, 10.0f, 22.0f), kAdInk);
    } else {
        const ImVec2 textMin(badge.x + badge.z + 6.0f, min.y);
        // The text follows the banner's height within limits: 50 px high gives 16 px text, and 100
        // px high stops at 22.
        PaintText(list, kind + "  " + ad.unitId, textMin, max, std::clamp(ad.rect.w * 0.32f, 10.0f, 22.0f),
                  kAdInk);
    }
    list.PopClipRect();
}

void GuiPainter::PaintFullScreenAd(ImDrawList& list, const AdOverlay& ad, float uniform) const {
    const ImVec2 min = Min(ad.rect), max = Max(ad.rect);
    list.AddRectFilled(min, max, IM_COL32(12, 14, 20, 240));
    const ImVec2 size(ad.rect.z, ad.rect.w);
    // The card leaves a fifth of the width at each side and 22% of the height above and below. In
    // a 1000×600 ad it spans 200 to 800 across and 132 to 468 down, with the title centred in the
    // upper half and the detail in the lower.
    const ImVec2 cardMin(min.x + size.x * 0.2f, min.y + size.y * 0.22f);
    const ImVec2 cardMax(max.x - size.x * 0.2f, max.y - size.y * 0.22f);
    list.AddRectFilled(cardMin, cardMax, IM_COL32(246, 244, 236, 255), 18.0f * uniform);
    const float titleHeight = (cardMax.y - cardMin.y) * 0.5f;
    const char* title = ad.kind == AdOverlay::Kind::Video ? "Video advertisement" : "Advertisement";
    PaintText(list, title, cardMin, ImVec2(cardMax.x, cardMin.y + titleHeight), 44.0f * uniform, kAdInk);
    const std::string detail = (ad.test ? "Test ad  " : "") + ad.unitId;
    PaintText(list, detail, ImVec2(cardMin.x, cardMin.y + titleHeight), cardMax, 22.0f * uniform,
              IM_COL32(90, 90, 100, 255));
    PaintBadge(list, ad);

    // PointerRouter tests presses against this same AdLayout rectangle, so the drawn button and
    // the spot that reacts move together.
    const glm::vec4 close = AdLayout::CloseButton(ad);
    const ImVec2 centre(close.x + close.z * 0.5f, close.y + close.w * 0.5f);
    list.AddCircleFilled(centre, close.z * 0.5f, IM_COL32(240, 240, 245, 235));
    SpriteIconPainter::Draw(list, SpriteIcon::Close, centre, close.z, kAdInk);
}

} // namespace citybus
