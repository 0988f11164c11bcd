/*
 * Turns a path of points into boxes, arrows or strips, and wraps such boxes in a model that is
 * filled in later. Both layouts walk the path leg by leg through one helper that supplies length
 * and heading. The model keeps the function that makes the boxes, calling it once for the bounds
 * and again for the mesh, so it must give the same boxes each time.
 */
#include "scenes/models/RouteMarkModel.h"

#include "platform/mesh/BoxShape.h"
#include "platform/mesh/MeshBuilder.h"
#include "scenes/WorldLayout.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace citybus {

namespace {

constexpr glm::vec3 kArrowSize{0.8f, 0.05f, 3.0f}; ///< m
constexpr float kArrowLift = 0.06f;                ///< m over the lane, above the strip
constexpr float kStripWidth = 0.9f;                ///< m
constexpr float kStripHeight = 0.04f;              ///< m
constexpr float kStripLift = 0.05f;                ///< m

/// Each leg of `path` with its length and unit heading.
template <typename Visit> void ForEachLeg(const std::vector<glm::vec3>& path, Visit&& visit) {
    // Written as i + 1 < size because size() - 1 would wrap on an empty path; fewer than two
    // points give no legs.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec3 a = path[i];
        const glm::vec3 b = path[i + 1];
        const float length = glm::length(b - a);
        // The floor keeps two equal points from dividing by zero; their heading is then a zero
        // vector.
        visit(a, b, length, (b - a) / std::max(length, 1e-3f));
    }
}

} // namespace

std::vector<RouteBox> GuideArrows(const std::vector<glm::vec3>& path, float spacing) {
    std::vector<RouteBox> arrows;
    ForEachLeg(path, [&](const glm::vec3& a, const glm::vec3&, float length, const glm::vec3& dir) {
        // Spacing must be above zero or the loop never ends. Counting restarts on each leg: 10 m
        // with a spacing of 4 gets arrows at 2 and 6, and a leg of 2 m or less gets none.
        for (float s = spacing * 0.5f; s < length; s += spacing)
            arrows.push_back({a + dir * s + glm::vec3(0, kArrowLift, 0), kArrowSize, YawOf(dir)});
    });
    return arrows;
}

std::vector<RouteBox> PathStrips(const std::vector<glm::vec3>& path) {
    std::vector<RouteBox> strips;
    ForEachLeg(path, [&](const glm::vec3& a, const glm::vec3& b, float length, const glm::vec3& dir) {
        strips.push_back(
            {(a + b) * 0.5f + glm::vec3(0, kStripLift, 0), {kStripWidth, kStripHeight, length}, YawOf(dir)});
    });
    return strips;
}

// The middle of the centres' bounds, not their average: centres at x = 0, 1 and 10 give 5. Box
// sizes are ignored.
glm::vec3 MiddleOf(const std::vector<RouteBox>& boxes) {
    if (boxes.empty()) return glm::vec3(0.0f);
    glm::vec3 lo = boxes.front().centre, hi = lo;
    for (const RouteBox& box : boxes) {
        lo = glm::min(lo, box.centre);
        hi = glm::max(hi, box.centre);
    }
    return (lo + hi) * 0.5f;
}

std::shared_ptr<const Model> RouteBoxModel(const std::string& name, RouteBoxes boxes,
                                           const glm::vec3& origin) {
    auto model = std::make_shared<Model>();
    model->name = name;
    model->recipe = [name, origin,
                     boxes = std::make_shared<const RouteBoxes>(std::move(boxes))](Model& self) {
        const std::vector<RouteBox> laid = (*boxes)();
        for (const RouteBox& box : laid)
            self.boundingRadius = std::max(self.boundingRadius,
                                           glm::length(box.centre - origin) + glm::length(box.size) * 0.5f);
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        // With no boxes the mesh gets no maker, but the level is still added.
        if (!laid.empty())
            mesh->make = [name, origin, boxes] {
                MeshBuilder b;
                for (const RouteBox& box : (*boxes)()) {
                    // Placed as the box primitive's transform would place it: moved, then turned.
                    const glm::mat4 place = glm::translate(glm::mat4(1.0f), box.centre - origin);
                    b.PushTransform(glm::rotate(place, glm::radians(box.yaw), glm::vec3(0, 1, 0)));
                    AddBox(b, {glm::vec3(0.0f), box.size});
                    b.PopTransform();
                }
                return b.Take(name);
            };
        self.lods.push_back({std::move(mesh), 1e9f});
    };
    return model;
}

} // namespace citybus
