#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace citybus {

/// RGBA8 pixels, rows from the top down.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class PngWriter {
public:
    /// Writes the image as a PNG; false when the file cannot be written.
    static bool Write(const std::string& path, const RgbaImage& image);
};

} // namespace citybus
