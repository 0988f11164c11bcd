#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace citybus {

/// One corner of a triangle as the renderer reads it: lit per vertex, coloured per vertex (the
/// colour carries the baked occlusion), no texture.
struct ModelVertex {
    glm::vec3 position{0.0f}; ///< m, in the model's own space
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f}; ///< linear RGBA 0..1
};

/// A triangle list built in code. Meshes are built once per scene and shared by every renderer
/// that draws them, so they are immutable once handed to a `Model`.
struct Mesh {
    std::string name;
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices; ///< three per triangle, counter-clockwise seen from outside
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
    float boundingRadius = 0.0f; ///< m, around the model's origin, for culling (unscaled)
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
