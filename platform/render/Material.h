#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <utility>

namespace citybus {

/// How a surface looks. Materials are shared by reference (`std::shared_ptr<Material>`): a change
/// of texture or colour shows on every renderer, and every sky, that uses the material.
class Material {
public:
    Material() = default;
    Material(std::string name, std::string mainTexture, const glm::vec4& color = glm::vec4(1.0f))
        : name(std::move(name)), mainTexture(std::move(mainTexture)), color(color) {}

    std::string name;
    std::string mainTexture; ///< a generated texture (TextureCatalog); empty for plain colour
    glm::vec4 color{1.0f};   ///< linear RGBA 0..1, multiplies the texture
};

} // namespace citybus
