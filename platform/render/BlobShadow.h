#pragma once

#include "platform/Component.h"

#include <glm/vec2.hpp>

namespace citybus {

/// A soft dark patch on the ground under its object (a bus, a car, a person), turned with it. It
/// stands in for the sun's shadow where shadow maps cost too much (software rasterisers); where
/// the renderer draws shadow maps it is not drawn. The object's origin is taken to be on the ground.
class BlobShadow : public ComponentOf<BlobShadow> {
    CITYBUS_COMPONENT(BlobShadow)
public:
    unsigned FramePhases() const override { return 0; } ///< scene data: no per-frame calls
    // Scene wiring.
    glm::vec2 size{1.0f, 1.0f}; ///< m across the object's X and Z, to where the patch has faded out
    float opacity = 0.5f;       ///< how dark its middle is, 0..1
};

} // namespace citybus
