#pragma once

#include "platform/gl/GlHeaders.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace citybus {

class Logger;
class Texture2D;

/// GPU copies of the generated textures, made on first use, and of run-time Texture2D images,
/// uploaded again when their version changes and dropped when they are gone.
class GlTextureCache {
public:
    struct Entry {
        GLuint id = 0;
        float tileMetres = 1.0f;
        bool sky = false;
    };

    explicit GlTextureCache(Logger& log) : m_log(&log) {}
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    /// Whether minified textures are filtered in full, two mip levels blended bilinearly (eight
    /// reads a pixel), or cheaply, one read from the nearest level (what a CPU can afford; mip
    /// levels keep it from shimmering, and magnified texels stay bilinear). Applies to textures
    /// uploaded afterwards.
    void SetBlendMipLevels(bool blend) { m_blendMipLevels = blend; }
    /// A generated texture by name; unknown names (logged once) and empty ones are plain white.
    const Entry& Named(const std::string& name);
    GLuint Image(const std::shared_ptr<const Texture2D>& texture);
    /// Frees the copies of images nobody holds any more.
    void DropUnused();

private:
    struct Uploaded {
        std::weak_ptr<const Texture2D> source;
        GLuint id = 0;
        unsigned version = 0;
    };

    Logger* m_log;
    bool m_blendMipLevels = true;
    std::unordered_map<std::string, Entry> m_named;
    std::vector<Uploaded> m_images;
};

} // namespace citybus
