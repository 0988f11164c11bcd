#pragma once

#include "platform/Component.h"

#include <glm/vec4.hpp>
#include <string>

namespace citybus {

/// A text label.
class Text : public ComponentOf<Text> {
    CITYBUS_COMPONENT(Text)
public:
    unsigned FramePhases() const override { return 0; } ///< scene data: no per-frame calls
    std::string text;
    glm::vec4 color{1.0f};
    float fontSize = 24.0f; ///< px at the reference resolution
};

} // namespace citybus
