/*
 * Turns an icon value into filled triangles, rectangles, circles and stroked paths on an ImGui
 * draw list. Draw picks the shapes in one switch, and the helpers above it hold those that several
 * icons share, such as the arrow behind the gear, play and steering symbols. Coordinates are
 * fractions of the icon's size measured from its centre, and stroke widths scale with it too, so
 * an icon keeps its proportions at any size. Nothing is kept between calls.
 */
#include "platform/gl/SpriteIconPainter.h"

#include <cmath>
#include <numbers>

namespace citybus {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Maps a fraction of the icon's size to pixels; y grows downwards, so a negative y is above the
// centre. With size 40, y = −0.3 lands 12 pixels above it.
ImVec2 At(const ImVec2& centre, float size, float x, float y) {
    return {centre.x + x * size, centre.y + y * size};
}

/// A triangle pointing up (1), down (−1), left (2) or right (−2); corners clockwise on screen.
void Arrow(ImDrawList& list, const ImVec2& c, float s, int direction, ImU32 color) {
    // ImGui's anti-aliased fringe on filled shapes depends on clockwise winding, so a changed
    // corner order can spoil the edges. Any value other than 1, −1 and 2 points right.
    switch (direction) {
    case 1:
        list.AddTriangleFilled(At(c, s, 0, -0.3f), At(c, s, 0.3f, 0.2f), At(c, s, -0.3f, 0.2f), color);
        break;
    case -1:
        list.AddTriangleFilled(At(c, s, -0.3f, -0.2f), At(c, s, 0.3f, -0.2f), At(c, s, 0, 0.3f), color);
        break;
    case 2:
        list.AddTriangleFilled(At(c, s, -0.3f, 0), At(c, s, 0.2f, -0.3f), At(c, s, 0.2f, 0.3f), color);
        break;
    default:
        list.AddTriangleFilled(At(c, s, 0.3f, 0), At(c, s, -0.2f, 0.3f), At(c, s, -0.2f, -0.3f), color);
        break;
    }
}

void Note(ImDrawList& list, const ImVec2& c, float s, ImU32 color) {
    list.AddCircleFilled(At(c, s, -0.1f, 0.2f), 0.1f * s, color);
    // The stem is 0.06 wide around x = −0.01, so it covers −0.04 to 0.02 and overlaps the head,
    // whose right edge is at 0.
    list.AddLine(At(c, s, -0.01f, 0.2f), At(c, s, -0.01f, -0.28f), color, 0.06f * s);
    list.AddLine(At(c, s, -0.01f, -0.28f), At(c, s, 0.18f, -0.16f), color, 0.06f * s);
}

void Speaker(ImDrawList& list, const ImVec2& c, float s, ImU32 color) {
    list.AddRectFilled(At(c, s, -0.3f, -0.1f), At(c, s, -0.16f, 0.1f), color);
    // The cone is a four-sided shape split into two triangles along the diagonal from its lower
    // left to its upper right corner. It starts at −0.18, inside the box that ends at −0.16, so no
    // gap shows between them.
    list.AddTriangleFilled(At(c, s, -0.18f, -0.1f), At(c, s, 0.02f, -0.28f), At(c, s, -0.18f, 0.1f), color);
    list.AddTriangleFilled(At(c, s, -0.18f, 0.1f), At(c, s, 0.02f, -0.28f), At(c, s, 0.02f, 0.28f), color);
}

void Slash(ImDrawList& list, const ImVec2& c, float s, ImU32 color) {
    list.AddLine(At(c, s, -0.32f, -0.32f), At(c, s, 0.32f, 0.32f), color, 0.08f * s);
}

void Star(ImDrawList& list, const ImVec2& c, float s, ImU32 color) {
    ImVec2 points[10];
    for (int i = 0; i < 10; ++i) {
        // Ten points 36° apart, starting straight up because y grows downwards. Even points are
        // the tips at 0.45 and odd ones the notches at 0.19.
        const float angle = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float radius = (i % 2 == 0 ? 0.45f : 0.19f) * s;
        points[i] = ImVec2(c.x + std::cos(angle) * radius, c.y + std::sin(angle) * radius);
    }
    // Concave: fill as triangles from the centre.
    for (int i = 0; i < 10; ++i)
        list.AddTriangleFilled(c, points[i], points[(i + 1) % 10], color);
}

} // namespace

void SpriteIconPainter::Draw(ImDrawList& list, SpriteIcon icon, const ImVec2& c, float s, ImU32 color) {
    const float line = 0.07f * s;
    switch (icon) {
    case SpriteIcon::None: return;
    case SpriteIcon::Lock:
        list.AddRectFilled(At(c, s, -0.22f, -0.04f), At(c, s, 0.22f, 0.3f), color, 0.04f * s);
        // The shackle: up the left post, over the top, down the right post.
        list.PathLineTo(At(c, s, -0.14f, -0.04f));
        // With y downwards, the angles from π to 2π pass over the top. The arc starts at x = −0.14
        // and ends at 0.14, directly above the posts' feet.
        list.PathArcTo(At(c, s, 0, -0.12f), 0.14f * s, kPi, 2 * kPi);
        list.PathLineTo(At(c, s, 0.14f, -0.04f));
        list.PathStroke(color, 0, line);
        return;
    case SpriteIcon::GearUp:
    case SpriteIcon::GearDown: {
        // The sign mirrors the whole pair: for GearUp the large arrow sits at y = −0.08 with the
        // small one below it at 0.14, and for GearDown both offsets flip along with the arrows.
        const int direction = icon == SpriteIcon::GearUp ? 1 : -1;
        Arrow(list, At(c, s, 0, direction * -0.08f), s, direction, color);
        Arrow(list, At(c, s, 0, direction * 0.14f), s * 0.7f, direction, color);
        return;
    }
    case SpriteIcon::MusicOn: Note(list, c, s, color); return;
    case SpriteIcon::MusicOff:
        Note(list, c, s, color);
        Slash(list, c, s, color);
        return;
    case SpriteIcon::SoundOn:
        Speaker(list, c, s, color);
        // Two sound waves, each spanning 45° above and below the horizontal. PathStroke empties
        // the path, so it has to run between the arcs or a line would join them.
        list.PathArcTo(At(c, s, 0.02f, 0), 0.14f * s, -kPi / 4, kPi / 4);
        list.PathStroke(color, 0, line * 0.8f);
        list.PathArcTo(At(c, s, 0.02f, 0), 0.26f * s, -kPi / 4, kPi / 4);
        list.PathStroke(color, 0, line * 0.8f);
        return;
    case SpriteIcon::SoundOff:
        Speaker(list, c, s, color);
        Slash(list, c, s, color);
        return;
    case SpriteIcon::Pause:
        list.AddRectFilled(At(c, s, -0.18f, -0.22f), At(c, s, -0.05f, 0.22f), color);
        list.AddRectFilled(At(c, s, 0.05f, -0.22f), At(c, s, 0.18f, 0.22f), color);
        return;
    // The right-pointing triangle has its centroid at (0.3 − 0.2 − 0.2) / 3, about −0.03, so
    // moving it right by 0.04 makes it look centred.
    case SpriteIcon::Play: Arrow(list, At(c, s, 0.04f, 0), s, -2, color); return;
    case SpriteIcon::Close:
        list.AddLine(At(c, s, -0.2f, -0.2f), At(c, s, 0.2f, 0.2f), color, line * 1.3f);
        list.AddLine(At(c, s, -0.2f, 0.2f), At(c, s, 0.2f, -0.2f), color, line * 1.3f);
        return;
    case SpriteIcon::ArrowLeft: Arrow(list, c, s, 2, color); return;
    case SpriteIcon::ArrowRight: Arrow(list, c, s, -2, color); return;
    case SpriteIcon::Pedal:
        for (int i = 0; i < 4; ++i) {
            // The bars start at −0.27, −0.11, 0.05 and 0.21. Each is 0.07 high, which leaves gaps
            // of 0.09 and ends the last bar at 0.28.
            const float y = -0.27f + 0.16f * static_cast<float>(i);
            list.AddRectFilled(At(c, s, -0.22f, y), At(c, s, 0.22f, y + 0.07f), color, 0.03f * s);
        }
        return;
    case SpriteIcon::Wheel:
        list.AddCircle(c, 0.38f * s, color, 40, line * 1.4f);
        list.AddCircleFilled(c, 0.08f * s, color);
        // Three spokes 120° apart. The sine is subtracted, so the first one points up on screen
        // and the other two go to the lower left and lower right.
        for (float angle : {kPi / 2, kPi / 2 + 2 * kPi / 3, kPi / 2 + 4 * kPi / 3})
            list.AddLine(c, ImVec2(c.x + std::cos(angle) * 0.38f * s, c.y - std::sin(angle) * 0.38f * s),
                         color, line);
        return;
    case SpriteIcon::Star: Star(list, c, s, color); return;
    case SpriteIcon::Coin:
        list.AddCircle(c, 0.3f * s, color, 32, line);
        list.AddRectFilled(At(c, s, -0.04f, -0.18f), At(c, s, 0.04f, 0.18f), color);
        return;
    case SpriteIcon::Home:
        list.AddTriangleFilled(At(c, s, 0, -0.32f), At(c, s, 0.3f, -0.04f), At(c, s, -0.3f, -0.04f), color);
        // The walls begin at −0.05, just above the roof's lower edge at −0.04, so the two shapes
        // overlap without a seam.
        list.AddRectFilled(At(c, s, -0.2f, -0.05f), At(c, s, 0.2f, 0.28f), color);
        return;
    }
}

} // namespace citybus
