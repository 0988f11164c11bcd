#pragma once

#include "platform/mesh/MeshBuilder.h"
#include "platform/render/Mesh.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace citybus {

/// Short forms the model builders share: a painted box, cylinder or extrusion in one call.
void PaintBox(MeshBuilder& builder, const glm::vec3& color, const glm::vec3& center, const glm::vec3& size,
              float radius = 0.0f);
/// A cylinder along `axis` (0 = X, 1 = Y, 2 = Z).
void PaintCylinder(MeshBuilder& builder, const glm::vec3& color, const glm::vec3& center, float radius,
                   float length, int axis, int segments);
/// An outline in the model's ZY plane (side view: z forward, y up) extruded across X, centred on `x`.
void PaintSideExtrusion(MeshBuilder& builder, const glm::vec3& color, const std::vector<glm::vec2>& outline,
                        float width, float bevel = 0.0f, float x = 0.0f, float smoothAngle = 0.0f);
/// An outline in the model's XY plane (front view) extruded along Z, centred on `z`.
void PaintFrontExtrusion(MeshBuilder& builder, const glm::vec3& color, const std::vector<glm::vec2>& outline,
                         float depth, float z = 0.0f);

/// A built mesh, shared.
std::shared_ptr<const Mesh> Share(MeshBuilder& builder, const std::string& name,
                                  const OcclusionSettings* occlusion = nullptr);

/// A model from its levels of detail, nearest first; the bounding radius is taken from them.
std::shared_ptr<const Model> MakeModel(const std::string& name, std::vector<Model::Lod> lods);
/// The same, its levels made by `lods` the first time the model is read (`Model::Built`). Only their
/// bound is kept: each mesh makes its arrays when asked (a renderer's upload, `Mesh::WithArrays`),
/// so the CPU holds none beside the GPU's copy.
std::shared_ptr<const Model> MakeModelOnDemand(const std::string& name,
                                               std::function<std::vector<Model::Lod>()> lods);
/// The model `make` builds, built the first time it is read; its meshes are made again when asked,
/// as those of `MakeModelOnDemand`.
std::shared_ptr<const Model> DeferModel(const std::string& name,
                                        std::function<std::shared_ptr<const Model>()> make);

/// The points of an arc about `centre` from `fromDeg` to `toDeg` (degrees, counter-clockwise
/// from +first axis), `steps` segments, both ends included.
std::vector<glm::vec2> Arc(const glm::vec2& centre, float radius, float fromDeg, float toDeg, int steps);

} // namespace citybus
