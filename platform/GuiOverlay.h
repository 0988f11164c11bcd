#pragma once

#include "platform/Texture2D.h"

#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace citybus {

/// Immediate-mode drawing over the screen, filled during OnGUI and drawn by a windowed frontend;
/// headless runs keep the list so tests can read what is on screen.
class GuiOverlay {
public:
    struct TextureDraw {
        glm::vec4 rect; ///< x, y, width, height in screen pixels, origin upper left
        std::shared_ptr<const Texture2D> texture;
        glm::vec4 tint; ///< the texture's first pixel at draw time
    };

    void BeginFrame() { m_draws.clear(); }
    void DrawTexture(const glm::vec4& rect, std::shared_ptr<const Texture2D> texture) {
        const glm::vec4 tint = texture ? texture->GetPixel(0, 0) : glm::vec4(0.0f);
        m_draws.push_back({rect, std::move(texture), tint});
    }
    const std::vector<TextureDraw>& Draws() const { return m_draws; }

private:
    std::vector<TextureDraw> m_draws;
};

} // namespace citybus
