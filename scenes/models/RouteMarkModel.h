#pragma once

#include "platform/render/Mesh.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace citybus {

/// A flat box laid on a route: its middle, its full size (x across, y up, z along) and its heading.
struct RouteBox {
    glm::vec3 centre{0.0f}; ///< m
    glm::vec3 size{1.0f};   ///< m
    float yaw = 0.0f;       ///< degrees about +Y that turn +Z onto the leg
};

/// The guide arrows along `path`: on each leg one every `spacing` m, the first half a spacing in.
std::vector<RouteBox> GuideArrows(const std::vector<glm::vec3>& path, float spacing);
/// One strip down the length of each leg of `path`, for the minimap to see from above.
std::vector<RouteBox> PathStrips(const std::vector<glm::vec3>& path);

/// The middle of the boxes' extent: the origin that gives their model the smallest bound.
glm::vec3 MiddleOf(const std::vector<RouteBox>& boxes);

/// The boxes as one model around `origin`, white, so its material colours and lights it as it would
/// the box primitive. Only the boxes and the bound are kept: the mesh makes its arrays when a
/// renderer uploads it, so a scene never drawn (headless play) makes none.
std::shared_ptr<const Model> RouteBoxModel(const std::string& name, std::vector<RouteBox> boxes,
                                           const glm::vec3& origin);

} // namespace citybus
