#pragma once

#include "platform/physics/Collider.h"

#include <memory>

namespace citybus {

/// A box-shaped collider or trigger volume.
class BoxCollider : public Collider {
    CITYBUS_COMPONENT(BoxCollider)
public:
    glm::vec3 center{0.0f}; ///< m, the box's middle in the object's space
    glm::vec3 size{1.0f};   ///< m, full edge lengths before the object's scale

    ColliderShape GetShape() const override { return {center, size}; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }
};

} // namespace citybus
