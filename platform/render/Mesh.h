#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace citybus {

/// One corner of a triangle as the renderer reads it: lit per vertex, coloured per vertex (the
/// colour carries the baked occlusion), no texture. Kept packed, 24 bytes instead of 40, since a
/// city holds hundreds of thousands of them on both sides of the driver: the unit normal in 16-bit
/// fixed point, the colour in 8 bits a channel (as much as the screen shows of it).
struct ModelVertex {
    ModelVertex() = default;
    ModelVertex(const glm::vec3& at, const glm::vec3& normal, const glm::vec4& color) : position(at) {
        SetNormal(normal);
        SetColor(color);
    }

    glm::vec3 Normal() const {
        return glm::vec3(Unpack(packedNormal[0]), Unpack(packedNormal[1]), Unpack(packedNormal[2]));
    }
    /// Linear RGBA 0..1.
    glm::vec4 Color() const {
        return glm::vec4(packedColor[0], packedColor[1], packedColor[2], packedColor[3]) / 255.0f;
    }
    void SetNormal(const glm::vec3& normal) {
        for (int i = 0; i < 3; ++i)
            packedNormal[i] =
                static_cast<std::int16_t>(std::lround(std::clamp(normal[i], -1.0f, 1.0f) * 32767.0f));
    }
    /// Each channel clamped to 0..1; a channel that is not a number is stored as 0.
    void SetColor(const glm::vec4& color) {
        for (int i = 0; i < 4; ++i)
            packedColor[i] = static_cast<std::uint8_t>(
                std::isfinite(color[i]) ? std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f) : 0);
    }

    glm::vec3 position{0.0f};                           ///< m, in the model's own space
    std::int16_t packedNormal[4] = {0, 32767, 0, 0};    ///< x, y, z × 32767 (the fourth pads)
    std::uint8_t packedColor[4] = {255, 255, 255, 255}; ///< RGBA × 255

private:
    static float Unpack(std::int16_t value) { return std::max(static_cast<float>(value) / 32767.0f, -1.0f); }
};

static_assert(sizeof(ModelVertex) == 24, "the renderer uploads the packed vertex as it is");

/// A triangle list built in code. Meshes are built once per scene and shared by every renderer
/// that draws them, so they are immutable once handed to a `Model`.
struct Mesh {
    std::string name;
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices; ///< three per triangle, counter-clockwise seen from outside
    /// Set on a mesh that holds no arrays of its own: a renderer makes them with this when it
    /// uploads the mesh and lets them go once the GPU holds its copy, so they are never all on
    /// the CPU at once. For the many large meshes a scene draws only a part of at a time, and for
    /// the meshes of models made on demand.
    std::function<Mesh()> make;
    /// Set on a made mesh many objects draw (a car's, a prop's): a renderer keeps its copy for as
    /// long as the mesh lives, drawn or not, where a block's goes once out of reach for a while.
    bool keepUploaded = false;

    /// Whether drawing the mesh may show anything.
    bool Drawable() const { return !indices.empty() || make; }
    /// The mesh with its arrays: itself, or one made now.
    Mesh WithArrays() const { return make ? make() : *this; }
};

/// A mesh with its levels of detail: the first whose `maxDistance` reaches the camera is drawn;
/// beyond the last one nothing is.
struct Model {
    struct Lod {
        std::shared_ptr<const Mesh> mesh;
        float maxDistance = 1e9f; ///< m from the camera to the object's origin
    };
    /// Fills in `lods` and `boundingRadius` of a model made on demand.
    using Recipe = std::function<void(Model&)>;

    std::string name;
    std::vector<Lod> lods;
    /// m, around the model's origin, for culling (unscaled); covers every level.
    float boundingRadius = 0.0f;
    /// Set on a model whose meshes are made the first time something reads them, so a scene that
    /// is never drawn (headless play) never builds them. Read `lods` and `boundingRadius` through
    /// `Built()`.
    Recipe recipe;

    /// The model with its levels of detail made. Models are created mutable and handed out as
    /// const, so filling one in here, once, is sound.
    const Model& Built() const {
        if (recipe) {
            Model& self = const_cast<Model&>(*this);
            const Recipe once = std::exchange(self.recipe, Recipe{});
            once(self);
        }
        return *this;
    }
};

} // namespace citybus
