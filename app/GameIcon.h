#pragma once

#include "platform/gl/PngWriter.h"

#include <string>

namespace citybus {

/// The game's icon, drawn from a few flat shapes on a 256-unit square, so the SVG, the PNG sizes
/// the desktop wants and the window's own icon are one picture.
class GameIcon {
public:
    /// The icon as an SVG document.
    static std::string Svg();
    /// The icon rasterised at `size` × `size` pixels (4×4 samples a pixel), transparent outside.
    static RgbaImage Render(int size);
};

} // namespace citybus
