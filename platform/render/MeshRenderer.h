#pragma once

#include "platform/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace citybus {

/// The built-in shapes, in the usual unit sizes, scaled by the object's transform.
enum class PrimitiveType {
    Box,      ///< 1 m cube, centred
    Cylinder, ///< 1 m across, 2 m tall along Y, centred
    Plane,    ///< 10 × 10 m in XZ, facing +Y
    Quad,     ///< 1 × 1 m in XY, facing −Z
    Sphere,   ///< 1 m across
};

/// Draws a primitive (or a model built in code) with a shared material at the object's transform; disabled,
/// it is not drawn.
class MeshRenderer : public ComponentOf<MeshRenderer> {
    CITYBUS_COMPONENT(MeshRenderer)
public:
    unsigned FramePhases() const override { return 0; } ///< scene data: no per-frame calls
    // Scene wiring.
    PrimitiveType mesh = PrimitiveType::Box;
    std::shared_ptr<Material> material; ///< shared: a clone of the object keeps the same material
    /// A model built in code, drawn instead of `mesh` when set; the material's colour multiplies
    /// its vertex colours. Shared between instances like the material.
    std::shared_ptr<const Model> model;
};

} // namespace citybus
