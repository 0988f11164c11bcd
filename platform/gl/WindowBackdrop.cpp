/*
 * Looks for a full-window image at the bottom of the widget order and returns it with its final
 * colour. Find takes the first widget that paints or takes input, and gives up if that one is not
 * a plain, complete rectangle.
 */
#include "platform/gl/WindowBackdrop.h"

#include "platform/gl/SpriteTable.h"
#include "platform/gl/WidgetLayout.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace citybus {

std::optional<WindowBackdrop> WindowBackdrop::Find(const WidgetLayout& layout, int width, int height) {
    const auto hasText = [](const Widget& w) { return w.text && !w.text->text.empty(); };
    const auto bottom = std::find_if(layout.Widgets().begin(), layout.Widgets().end(), [&](const Widget& w) {
        return w.image || w.button || w.scrollbar || hasText(w);
    });
    // Any other component on the same widget would be lost if the image were treated as mere
    // background.
    if (bottom == layout.Widgets().end() || !bottom->image || bottom->button || bottom->scrollbar ||
        hasText(*bottom))
        return std::nullopt;
    const SpriteLook look = SpriteTable::Find(bottom->image->sprite);
    const glm::vec4& r = bottom->window;
    const bool plain =
        look.icon == SpriteIcon::None && !look.circle && !look.outline && look.rounding <= 0.0f;
    // The window rectangle is x, y, width, height, so both far edges are sums.
    const bool whole = r.x <= 0.0f && r.y <= 0.0f && r.x + r.z >= static_cast<float>(width) &&
                       r.y + r.w >= static_cast<float>(height);
    if (!plain || !whole || bottom->image->fillAmount < 1.0f) return std::nullopt;
    glm::vec4 color = glm::clamp(look.fill * bottom->image->color, 0.0f, 1.0f);
    // Rounded to bytes as the 2D layer's colours are.
    for (int i = 0; i < 4; ++i)
        color[i] = std::floor(color[i] * 255.0f + 0.5f) / 255.0f;
    // The pointer refers into the layout's own list and is valid until that list is next collected
    // or cleared.
    return WindowBackdrop{&*bottom, color};
}

} // namespace citybus
