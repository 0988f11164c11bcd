#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace citybus {

/// The pixels of a generated texture (TextureCatalog names), RGBA8, rows from the bottom up.
/// Surface textures tile; sky textures are a vertical gradient from the horizon (v = 0) to the
/// zenith (v = 1).
struct ProceduralTexture {
    int width = 1;
    int height = 1;
    float tileMetres = 1.0f; ///< one repeat of a surface texture covers this many metres
    bool sky = false;
    std::vector<std::uint8_t> rgba;

    /// Null-sized (width 0) when the name is not a generated texture.
    static ProceduralTexture Make(std::string_view name);
};

} // namespace citybus
