#pragma once

#include "platform/gl/PngWriter.h"

#include <optional>
#include <string>

namespace citybus {

class PngReader {
public:
    /// The picture in a PNG file as RGBA8, rows top down; empty when it cannot be read.
    static std::optional<RgbaImage> Read(const std::string& path);
};

} // namespace citybus
