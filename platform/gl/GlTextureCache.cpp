/*
 * Keeps OpenGL textures for two sources: generated pixels looked up by name, and run-time images
 * tied to a Texture2D. Named() generates on the first request and keeps the entry until the cache
 * is destroyed, while Image() converts and uploads on first sight and again when the version
 * number changes. Both create textures through Upload(), which sets wrapping and filters and can
 * build mip levels on the CPU. Uploads and deletions, the destructor's included, need a current GL
 * context.
 */
#include "platform/gl/GlTextureCache.h"

#include "platform/Logger.h"
#include "platform/Texture2D.h"
#include "platform/gl/ProceduralTexture.h"
#include "platform/render/TextureCatalog.h"

#include <algorithm>
#include <cstdint>
#include <glm/common.hpp>

namespace citybus {

namespace {

/// The next mip level: each pixel the mean of a 2×2 block.
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height) {
    // An odd last row or column is dropped: 5×3 becomes 2×1, and source column 4 is not read. A
    // side of 1 stays 1.
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    std::vector<std::uint8_t> half(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        // The clamp matters only for a side of 1 pixel, where the second read
                        // would fall outside the image; that pixel then counts twice.
                        const int sx = std::min(2 * x + dx, width - 1), sy = std::min(2 * y + dy, height - 1);
                        sum += rgba[static_cast<std::size_t>((sy * width + sx) * 4 + c)];
                    }
                // Adding 2 rounds to the nearest value: a sum of 42 gives 11, not 10. Four times
                // 255 still gives 255, so the cast loses nothing.
                half[static_cast<std::size_t>((y * w + x) * 4 + c)] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return half;
}

/// `minFilter` GL_LINEAR uploads no mip levels.
GLuint Upload(int width, int height, const std::uint8_t* rgba, bool repeat, GLint minFilter) {
    const bool mipmaps = minFilter != GL_LINEAR;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Mip levels are made here: glGenerateMipmap in a software driver compiles a blit shader first,
    // which costs more than a hundred milliseconds at start-up.
    if (mipmaps) {
        std::vector<std::uint8_t> level(rgba, rgba + static_cast<std::size_t>(width * height * 4));
        // The chain must reach 1×1, or GL treats a mipmapped texture as incomplete. An 8×2 image
        // gets levels of 4×1, 2×1 and 1×1. HalfSize() needs the old size, so width and height
        // change after it.
        for (int i = 1; width > 1 || height > 1; ++i) {
            level = HalfSize(level, width, height);
            width = std::max(width / 2, 1);
            height = std::max(height / 2, 1);
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.data());
        }
    }
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minifying filter expects mip levels, so a texture with level 0 alone depends on
    // this being set to GL_LINEAR.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    return id;
}

std::vector<std::uint8_t> Pixels(const Texture2D& texture) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(texture.Width() * texture.Height() * 4));
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x) {
            // Clamping first keeps the cast to a byte in range. Adding 0.5 rounds, so 0.5 becomes
            // 128 and 1.0 becomes 255.
            const glm::vec4 c = glm::clamp(texture.GetPixel(x, y), 0.0f, 1.0f);
            for (int i = 0; i < 4; ++i)
                rgba[static_cast<std::size_t>((y * texture.Width() + x) * 4 + i)] =
                    static_cast<std::uint8_t>(c[i] * 255.0f + 0.5f);
        }
    return rgba;
}

} // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [name, entry] : m_named)
        glDeleteTextures(1, &entry.id);
    for (Uploaded& image : m_images)
        glDeleteTextures(1, &image.id);
}

const GlTextureCache::Entry& GlTextureCache::Named(const std::string& name) {
    const std::string& key = name.empty() ? std::string(TextureCatalog::kWhite) : name;
    auto it = m_named.find(key);
    if (it != m_named.end()) return it->second;
    ProceduralTexture pixels = ProceduralTexture::Make(key);
    if (pixels.width == 0) {
        m_log->Warning("render: no generated texture \"" + key + "\"; drawing it white");
        pixels = ProceduralTexture::Make(TextureCatalog::kWhite);
    }
    Entry entry;
    const GLint mipFilter = m_blendMipLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    entry.id = Upload(pixels.width, pixels.height, pixels.rgba.data(), !pixels.sky,
                      pixels.sky ? GL_LINEAR : mipFilter);
    entry.tileMetres = pixels.tileMetres;
    entry.sky = pixels.sky;
    // A fallback is stored under the name that was asked for, so the warning is not repeated.
    // References to the entry survive later insertions, because unordered_map does not move its
    // elements when it grows.
    return m_named.emplace(key, entry).first->second;
}

GLuint GlTextureCache::Image(const std::shared_ptr<const Texture2D>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return 0;
    // A dead source locks to null and the argument is not null here, so an expired entry cannot
    // match a new image.
    auto it = std::find_if(m_images.begin(), m_images.end(),
                           [&](const Uploaded& image) { return image.source.lock() == texture; });
    // The conversion walks every pixel, so it is skipped when the stored version is still current.
    const std::vector<std::uint8_t> rgba = (it == m_images.end() || it->version != texture->Version())
                                               ? Pixels(*texture)
                                               : std::vector<std::uint8_t>();
    if (it == m_images.end()) {
        m_images.push_back({texture,
                            Upload(texture->Width(), texture->Height(), rgba.data(), false, GL_LINEAR),
                            texture->Version()});
        return m_images.back().id;
    }
    if (it->version != texture->Version()) {
        // The new pixels go under the same id, so ids handed out earlier stay valid. The size is
        // passed again because it may have changed too.
        glBindTexture(GL_TEXTURE_2D, it->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
        it->version = texture->Version();
    }
    return it->id;
}

void GlTextureCache::DropUnused() {
    std::erase_if(m_images, [](Uploaded& image) {
        if (!image.source.expired()) return false;
        glDeleteTextures(1, &image.id);
        return true;
    });
}

} // namespace citybus
