#pragma once

#include "platform/render/Mesh.h"

#include <functional>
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

/// Lays out a route's boxes again whenever asked: cheaper to keep than the boxes themselves.
using RouteBoxes = std::function<std::vector<RouteBox>()>;

/// The boxes as one model around `origin`, white, so its material colours and lights it as it would
/// the box primitive. Only the recipe for the boxes is kept: the bound is worked out when the model is
/// first read and the mesh makes its arrays when a renderer uploads it, so a scene never drawn
/// (headless play) makes none.
std::shared_ptr<const Model> RouteBoxModel(const std::string& name, RouteBoxes boxes,
                                           const glm::vec3& origin);

} // namespace citybus
