/*
 * Paints a named texture pixel by pixel on the CPU. Make picks a recipe by name and hands a
 * per-pixel colour function to Surface, or two colours to Sky; both return a filled pixel buffer.
 * Most surface recipes go through Speckled, which shades a base colour with Grain and scatters
 * specks by Hash. Nothing here keeps state between calls, so a name gives the same pixels each
 * time, and the seeds in the recipes keep their patterns apart.
 */
#include "platform/gl/ProceduralTexture.h"

#include "platform/render/TextureCatalog.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace citybus {

namespace {

constexpr int kSize = 64;      ///< px of a surface texture
constexpr int kSkyHeight = 64; ///< px of a sky gradient

/// A repeatable value in 0..1 per integer lattice point.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow by definition, where the same products in int would be
    // undefined, so the casts must come before the multiplications.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low 16 bits, so both 0 and 1 can occur.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

/// Smooth noise that wraps every `period` pixels, so the texture tiles without seams.
float Noise(float x, float y, int period, int seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // C++ % keeps the sign of its left side, hence the second step: with period 8, -1 stays -1,
    // then becomes 7. Cell 8, just past the right edge, becomes 0, so the last cell blends into
    // the first.
    const auto at = [&](int ix, int iy) {
        return Hash(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
    };
    // The curve is level at both ends of a cell, so no creases show along the lattice lines.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = glm::mix(at(x0, y0), at(x0 + 1, y0), sx);
    const float bottom = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return glm::mix(top, bottom, sy);
}

/// Two octaves of tiling noise at pixel (x, y) of a kSize texture, 0..1.
float Grain(int x, int y, int seed) {
    // Eight pixels to a lattice cell make 8 cells over 64 pixels, and that must equal the period
    // passed, or the noise would not close at the texture's edge.
    const float coarse = Noise(static_cast<float>(x) / 8.0f, static_cast<float>(y) / 8.0f, kSize / 8, seed);
    const float fine = Hash(x, y, seed + 7);
    // The weights add up to 1, which holds the sum within 0..1.
    return 0.65f * coarse + 0.35f * fine;
}

using Shader = std::function<glm::vec3(int x, int y)>;

ProceduralTexture Surface(float tileMetres, const Shader& shade) {
    ProceduralTexture texture;
    texture.width = kSize;
    texture.height = kSize;
    texture.tileMetres = tileMetres;
    texture.rgba.resize(static_cast<std::size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // A recipe may overshoot: Speckled can brighten 0.97 by 1.15 to about 1.12, and
            // converting a float past 255 to a byte is undefined.
            const glm::vec3 c = glm::clamp(shade(x, y), 0.0f, 1.0f);
            std::uint8_t* p = &texture.rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
            // The cast cuts off the fraction, so adding 0.5 rounds to nearest: 0.27 gives 68.85,
            // then 69.35, stored as 69.
            p[0] = static_cast<std::uint8_t>(c.r * 255.0f + 0.5f);
            p[1] = static_cast<std::uint8_t>(c.g * 255.0f + 0.5f);
            p[2] = static_cast<std::uint8_t>(c.b * 255.0f + 0.5f);
            p[3] = 255;
        }
    return texture;
}

// One pixel wide, as the colour changes with height alone. Nothing is clamped here, so both
// colours must lie within 0..1.
ProceduralTexture Sky(const glm::vec3& horizon, const glm::vec3& zenith) {
    ProceduralTexture texture;
    texture.width = 1;
    texture.height = kSkyHeight;
    texture.sky = true;
    // Filling with 255 makes alpha opaque; the loop below overwrites red, green and blue.
    texture.rgba.assign(static_cast<std::size_t>(kSkyHeight * 4), 255);
    for (int y = 0; y < kSkyHeight; ++y) {
        // Most of the change happens near the horizon, as in a real sky.
        const float t = std::pow(static_cast<float>(y) / (kSkyHeight - 1), 0.6f);
        // Row 0 has t = 0 and row 63 has t = 1, so both colours appear unmixed at the ends; row 32
        // is already at about 0.67.
        const glm::vec3 c = glm::mix(horizon, zenith, t);
        for (int i = 0; i < 3; ++i)
            texture.rgba[static_cast<std::size_t>(y * 4 + i)] =
                static_cast<std::uint8_t>(c[i] * 255.0f + 0.5f);
    }
    return texture;
}

// Grain varies the base between 0.85 and 1.15 of itself. `amount` is the rough share of pixels
// that take the speck colour instead: 0.04 of 4096 is about 164.
glm::vec3 Speckled(const glm::vec3& base, const glm::vec3& speck, float amount, int x, int y, int seed) {
    const float g = Grain(x, y, seed);
    const glm::vec3 ground = base * (0.85f + 0.3f * g);
    return Hash(x, y, seed + 3) < amount ? speck : ground;
}

} // namespace

ProceduralTexture ProceduralTexture::Make(std::string_view name) {
    using TC = TextureCatalog;
    if (name == TC::kWhite) return Surface(1.0f, [](int, int) { return glm::vec3(1.0f); });
    if (name == TC::kAsphalt)
        return Surface(4.0f, [](int x, int y) {
            return Speckled({0.26f, 0.27f, 0.29f}, {0.4f, 0.4f, 0.42f}, 0.04f, x, y, 1);
        });
    if (name == TC::kRoadSnow)
        return Surface(4.0f, [](int x, int y) {
            const float drift =
                Noise(static_cast<float>(x) / 16.0f, static_cast<float>(y) / 16.0f, kSize / 16, 11);
            const glm::vec3 asphalt = Speckled({0.3f, 0.31f, 0.34f}, {0.45f, 0.46f, 0.5f}, 0.04f, x, y, 2);
            // Drift below 0.55 leaves bare asphalt, above 0.8 full snow, and 0.675 an even mix.
            return glm::mix(asphalt, glm::vec3(0.86f, 0.9f, 0.95f), glm::smoothstep(0.55f, 0.8f, drift));
        });
    if (name == TC::kRoadForest)
        return Surface(4.0f, [](int x, int y) {
            return Speckled({0.28f, 0.27f, 0.26f}, {0.42f, 0.33f, 0.2f}, 0.06f, x, y, 3);
        });
    if (name == TC::kSideSnow)
        return Surface(3.0f, [](int x, int y) {
            return Speckled({0.84f, 0.88f, 0.94f}, {0.7f, 0.76f, 0.86f}, 0.05f, x, y, 4);
        });
    if (name == TC::kSideForest)
        return Surface(3.0f, [](int x, int y) {
            return Speckled({0.4f, 0.36f, 0.22f}, {0.28f, 0.42f, 0.18f}, 0.12f, x, y, 5);
        });
    if (name == TC::kGrass)
        return Surface(4.0f, [](int x, int y) {
            return Speckled({0.3f, 0.55f, 0.22f}, {0.42f, 0.64f, 0.26f}, 0.08f, x, y, 6);
        });
    if (name == TC::kSnow)
        return Surface(4.0f, [](int x, int y) {
            return Speckled({0.9f, 0.93f, 0.97f}, {0.78f, 0.84f, 0.93f}, 0.04f, x, y, 7);
        });
    if (name == TC::kPavement)
        return Surface(2.0f, [](int x, int y) {
            // Four slabs per repeat with dark joints.
            const bool joint = x % (kSize / 2) < 2 || y % (kSize / 2) < 2;
            // Half a tile is 32 pixels, so rows and columns 0, 1, 32 and 33 are joint. The tile's
            // far edge has none, as the next repeat brings its own.
            return joint ? glm::vec3(0.42f)
                         : Speckled({0.66f, 0.65f, 0.62f}, {0.58f, 0.57f, 0.55f}, 0.05f, x, y, 8);
        });
    if (name == TC::kBuilding)
        return Surface(4.0f, [](int x, int y) {
            // One storey per repeat: a window band over a wall band.
            const bool window =
                y > kSize * 0.35f && y < kSize * 0.8f && x % (kSize / 2) > 5 && x % (kSize / 2) < 27;
            // The window band covers rows 23 to 51, with glass in columns 6 to 26 of each 32-pixel
            // half.
            if (window) return glm::vec3(0.32f, 0.45f, 0.6f) * (0.85f + 0.3f * Hash(x / 32, y / 32, 9));
            return Speckled({0.78f, 0.72f, 0.64f}, {0.7f, 0.64f, 0.56f}, 0.05f, x, y, 10);
        });
    if (name == TC::kSkyDay) return Sky({0.78f, 0.87f, 0.95f}, {0.27f, 0.5f, 0.86f});
    if (name == TC::kSkySnow) return Sky({0.88f, 0.9f, 0.93f}, {0.52f, 0.6f, 0.72f});
    if (name == TC::kSkyForest) return Sky({0.85f, 0.88f, 0.78f}, {0.35f, 0.58f, 0.8f});
    // The struct starts out as 1 by 1, so the size must be zeroed by hand for callers to recognise
    // an unknown name; rgba stays empty.
    ProceduralTexture none;
    none.width = 0;
    none.height = 0;
    return none;
}

} // namespace citybus
