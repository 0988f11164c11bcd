/*
 * Produces one picture in two ways from a single back-to-front table of rounded rectangles. The
 * SVG lists the shapes in table order, so later ones paint over earlier ones; the rasteriser tests
 * sample points against the same table and keeps the last hit, which gives the same stacking.
 * Changing the table therefore changes both outputs.
 */
#include "app/GameIcon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace citybus {

namespace {

constexpr float kUnits = 256.0f; ///< the side of the design square
constexpr int kSamples = 4;      ///< per pixel and axis

/// A rounded rectangle, or a circle when `radius` is half of equal sides; units of the square.
struct Shape {
    // `radius` must not exceed half the shorter side: `Inside` would then give std::clamp a low
    // bound above its high one, which is undefined.
    float x, y, width, height, radius;
    std::uint32_t rgb;
};

// Back to front: a blue tile, the bus's side with its windows and stripe, two wheels, the kerb.
constexpr std::array kShapes{
    Shape{8, 8, 240, 240, 48, 0x2f6db5},   // tile
    Shape{24, 206, 208, 10, 5, 0xdfe6ee},  // kerb line
    Shape{28, 64, 200, 124, 22, 0xf2b705}, // body
    Shape{44, 82, 36, 40, 6, 0x1d3557},    // windows
    Shape{88, 82, 36, 40, 6, 0x1d3557},    //
    Shape{132, 82, 36, 40, 6, 0x1d3557},   //
    Shape{180, 82, 32, 74, 6, 0x1d3557},   // door
    Shape{28, 138, 148, 12, 0, 0xd1495b},  // stripe
    Shape{48, 158, 48, 48, 24, 0x222831},  // wheels
    Shape{160, 158, 48, 48, 24, 0x222831}, //
    Shape{62, 172, 20, 20, 10, 0xb8c0cc},  // hubs
    Shape{174, 172, 20, 20, 10, 0xb8c0cc}, //
};

// Measures the distance to the rectangle shrunk by the radius, so only the corners come out round.
// On the tile, (10, 10) clamps to (56, 56), and 46² + 46² = 4232 exceeds 48² = 2304: outside.
bool Inside(const Shape& shape, float x, float y) {
    const float r = shape.radius;
    const float cx = std::clamp(x, shape.x + r, shape.x + shape.width - r);
    const float cy = std::clamp(y, shape.y + r, shape.y + shape.height - r);
    if (x < shape.x || x > shape.x + shape.width || y < shape.y || y > shape.y + shape.height) return false;
    const float dx = x - cx;
    const float dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

} // namespace

std::string GameIcon::Svg() {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                      "viewBox=\"0 0 256 256\">\n";
    char line[200];
    for (const Shape& shape : kShapes) {
        std::snprintf(line, sizeof line,
                      "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"#%06x\"/>\n",
                      static_cast<double>(shape.x), static_cast<double>(shape.y),
                      static_cast<double>(shape.width), static_cast<double>(shape.height),
                      static_cast<double>(shape.radius), static_cast<unsigned>(shape.rgb));
        svg += line;
    }
    return svg + "</svg>\n";
}

RgbaImage GameIcon::Render(int size) {
    RgbaImage image;
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    // At size 64 samples lie 256 / (64 * 4) = 1 unit apart, at size 16 they lie 4 apart.
    const float unitsPerSample = kUnits / static_cast<float>(size * kSamples);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float sum[3] = {0, 0, 0};
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (static_cast<float>(px * kSamples + sx) + 0.5f) * unitsPerSample;
                    const float y = (static_cast<float>(py * kSamples + sy) + 0.5f) * unitsPerSample;
                    const Shape* top = nullptr;
                    for (const Shape& shape : kShapes)
                        if (Inside(shape, x, y)) top = &shape;
                    // A sample outside all shapes counts towards neither colour nor coverage, so
                    // edge pixels are not darkened.
                    if (!top) continue;
                    ++covered;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += static_cast<float>((top->rgb >> (16 - 8 * c)) & 0xff);
                }
            std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(size) +
                                               static_cast<std::size_t>(px)) *
                                              4];
            // Leaves the pixel at the transparent zeros set above and avoids dividing by zero
            // below.
            if (covered == 0) continue;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(std::lround(sum[c] / static_cast<float>(covered)));
            // Coverage goes into alpha alone, the colour not being multiplied by it: 8 of 16
            // samples give 8 * 255 / 16 = 127.
            out[3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
        }
    return image;
}

} // namespace citybus
