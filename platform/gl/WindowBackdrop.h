#pragma once

#include <glm/vec4.hpp>
#include <optional>

namespace citybus {

class WidgetLayout;
struct Widget;

/// A plain rectangle under every other widget that covers the whole window: a screen's backdrop.
/// The 3D view can take in one that lets it show through, and need not be drawn under one that
/// does not.
struct WindowBackdrop {
    const Widget* widget = nullptr;
    glm::vec4 color{0.0f}; ///< 8 bits a channel, as the 2D layer paints it

    /// The backdrop of a `width` × `height` window; none when the lowest widget that paints
    /// anything is something else.
    static std::optional<WindowBackdrop> Find(const WidgetLayout& layout, int width, int height);
};

} // namespace citybus
