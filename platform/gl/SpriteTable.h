#pragma once

#include <glm/vec4.hpp>
#include <string_view>

namespace citybus {

/// Symbols drawn from shapes on top of a sprite's fill.
enum class SpriteIcon {
    None,
    Lock,
    GearUp,
    GearDown,
    MusicOn,
    MusicOff,
    SoundOn,
    SoundOff,
    Pause,
    Play,
    Close,
    ArrowLeft,
    ArrowRight,
    Pedal,
    Wheel,
    Star,
    Coin,
    Home,
};

/// How a named sprite looks. There are no image files: each name is a fill colour, a shape and
/// an optional icon; the Image's colour multiplies all of it, as it would an image.
struct SpriteLook {
    glm::vec4 fill{1.0f};
    glm::vec4 iconColor{1.0f};
    SpriteIcon icon = SpriteIcon::None;
    float rounding = 0.0f; ///< corner radius as a fraction of the smaller side (0.5 = pill)
    bool circle = false;
    bool outline = false; ///< a thin lighter border
};

class SpriteTable {
public:
    /// The look of a sprite name. An empty name is a plain rectangle; an unknown one a neutral
    /// rounded rectangle, so a missing look is visible but not alarming.
    static SpriteLook Find(std::string_view name);
};

} // namespace citybus
