/*
 * Shared helpers for building models: painting shapes into a MeshBuilder, turning the builder into
 * a shared mesh, and wrapping levels of detail in a Model. A model is either filled at once or
 * given a recipe that fills it on first use. In the second case the levels are built, measured,
 * and then swapped for light meshes that run the recipe again when their arrays are needed.
 */
#include "scenes/models/ModelKit.h"

#include "platform/mesh/BoxShape.h"
#include "platform/mesh/Extrusion.h"
#include "platform/mesh/Lathe.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace citybus {

void PaintBox(MeshBuilder& builder, const glm::vec3& color, const glm::vec3& center, const glm::vec3& size,
              float radius) {
    // The colour stays set on the builder afterwards, so shapes added directly later take it too.
    builder.SetColor(color);
    AddBox(builder, {center, size, radius, 1});
}

void PaintCylinder(MeshBuilder& builder, const glm::vec3& color, const glm::vec3& center, float radius,
                   float length, int axis, int segments) {
    builder.SetColor(color);
    CylinderShape shape;
    shape.center = center;
    shape.radius = radius;
    shape.length = length;
    shape.axis = axis;
    shape.segments = segments;
    AddCylinder(builder, shape);
}

void PaintSideExtrusion(MeshBuilder& builder, const glm::vec3& color, const std::vector<glm::vec2>& outline,
                        float width, float bevel, float x, float smoothAngle) {
    builder.SetColor(color);
    // Local X runs along the model's Z, local Z across to the model's −X.
    glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 0));
    // A true rotation, not a swap of axes, so the outline keeps its winding: the outline point (2,
    // 1) lands at z = 2, y = 1.
    place = glm::rotate(place, -1.57079633f, glm::vec3(0, 1, 0));
    builder.PushTransform(place);
    Extrusion shape;
    shape.outline = outline;
    shape.depth = width;
    shape.bevel = bevel;
    shape.smoothAngle = smoothAngle;
    AddExtrusion(builder, shape);
    builder.PopTransform();
}

void PaintFrontExtrusion(MeshBuilder& builder, const glm::vec3& color, const std::vector<glm::vec2>& outline,
                         float depth, float z) {
    builder.SetColor(color);
    builder.PushTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, z)));
    Extrusion shape;
    shape.outline = outline;
    shape.depth = depth;
    AddExtrusion(builder, shape);
    builder.PopTransform();
}

std::shared_ptr<const Mesh> Share(MeshBuilder& builder, const std::string& name,
                                  const OcclusionSettings* occlusion) {
    // Has to come before Take, which turns the builder's content into the finished mesh.
    if (occlusion) builder.BakeOcclusion(*occlusion);
    return std::make_shared<const Mesh>(builder.Take(name));
}

namespace {

using LodsRecipe = std::function<std::vector<Model::Lod>()>;

/// `lods`, each mesh just built swapped for one that holds no arrays but makes them through `again`
/// (as a block's do), so a renderer keeps only its GPU copy. Building is cheap and gives the same
/// arrays every time. A mesh held elsewhere too, or made on demand already, stays as it is.
std::vector<Model::Lod> MadeOnUpload(std::vector<Model::Lod> lods,
                                     const std::shared_ptr<const LodsRecipe>& again) {
    for (std::size_t i = 0; i < lods.size(); ++i) {
        std::shared_ptr<const Mesh>& mesh = lods[i].mesh;
        // A use count of 1 means this list is the mesh's only owner, so replacing it really frees
        // the arrays.
        if (!mesh || mesh.use_count() != 1 || mesh->make || mesh->indices.empty()) continue;
        auto made = std::make_shared<Mesh>();
        made->name = mesh->name;
        // Runs the whole recipe and keeps one level, so a recipe must return the same levels in
        // the same order every time.
        made->make = [again, i] { return (*again)()[i].mesh->WithArrays(); };
        made->keepUploaded = true;
        mesh = std::move(made);
    }
    return lods;
}

// Measures from the model's origin, not the mesh's centre: a corner at (400, 0, 400) gives about
// 566. It reads the vertices, so the meshes must still hold their arrays and none may be null.
void SetLods(Model& model, std::vector<Model::Lod> lods) {
    float radius = 0.0f;
    for (const Model::Lod& lod : lods)
        for (const ModelVertex& v : lod.mesh->vertices)
            radius = std::max(radius, glm::length(v.position));
    model.lods = std::move(lods);
    model.boundingRadius = radius;
}

} // namespace

std::shared_ptr<const Model> MakeModel(const std::string& name, std::vector<Model::Lod> lods) {
    auto model = std::make_shared<Model>();
    model->name = name;
    SetLods(*model, std::move(lods));
    return model;
}

std::shared_ptr<const Model> MakeModelOnDemand(const std::string& name,
                                               std::function<std::vector<Model::Lod>()> lods) {
    auto model = std::make_shared<Model>();
    model->name = name;
    const auto again = std::make_shared<const LodsRecipe>(std::move(lods));
    // The model comes in as `self`; capturing its shared pointer here would make it own itself and
    // never be freed.
    model->recipe = [again](Model& self) {
        // Measure first, swap second: the replacement meshes have no vertices and would give a
        // radius of 0.
        SetLods(self, (*again)());
        self.lods = MadeOnUpload(std::move(self.lods), again);
    };
    return model;
}

std::shared_ptr<const Model> DeferModel(const std::string& name,
                                        std::function<std::shared_ptr<const Model>()> make) {
    auto model = std::make_shared<Model>();
    model->name = name;
    model->recipe = [make = std::move(make)](Model& self) {
        const auto again = std::make_shared<const LodsRecipe>([make] { return make()->Built().lods; });
        std::vector<Model::Lod> lods;
        {
            // `made` must be gone before MadeOnUpload runs. While it lives it may share the
            // meshes, and their use count would keep them from being swapped.
            const std::shared_ptr<const Model> made = make();
            const Model& built = made->Built();
            lods = built.lods;
            // Copied, not measured, because the inner model's meshes may already be without
            // arrays.
            self.boundingRadius = built.boundingRadius;
        }
        self.lods = MadeOnUpload(std::move(lods), again);
    };
    return model;
}

// Gives steps + 1 points and needs at least one step, as it divides by `steps`. With `fromDeg`
// above `toDeg` it runs clockwise: 180 to 0 in two steps gives the left, top and right points.
std::vector<glm::vec2> Arc(const glm::vec2& centre, float radius, float fromDeg, float toDeg, int steps) {
    std::vector<glm::vec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = glm::radians(fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / steps);
        out.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

} // namespace citybus
