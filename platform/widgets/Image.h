#pragma once

#include "platform/Component.h"

#include <glm/vec4.hpp>
#include <string>

namespace citybus {

/// An image: a named sprite tinted by a colour, drawn up to its fill amount.
class Image : public ComponentOf<Image> {
    CITYBUS_COMPONENT(Image)
public:
    unsigned FramePhases() const override { return 0; } ///< scene data: no per-frame calls
    std::string sprite;
    glm::vec4 color{1.0f};
    float fillAmount = 1.0f; ///< 0..1 of the image shown, filled left to right
};

} // namespace citybus
