#pragma once

#include "platform/gl/SpriteTable.h"

#include <imgui.h>

namespace citybus {

/// Draws sprite icons from simple shapes, centred in a square of `size` pixels.
class SpriteIconPainter {
public:
    static void Draw(ImDrawList& list, SpriteIcon icon, const ImVec2& centre, float size, ImU32 color);
};

} // namespace citybus
