#include "platform/gl/PngReader.h"

#include <stb_image.h>

namespace citybus {

std::optional<RgbaImage> PngReader::Read(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels,
                        pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

} // namespace citybus
