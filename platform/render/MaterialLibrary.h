#pragma once

#include "platform/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace citybus {

class Application;

/// The process's named materials (`app.Slot<MaterialLibrary>()`), so every scene that asks for
/// "road" gets the same material and a theme that retextures it retextures every road.
class MaterialLibrary {
public:
    static MaterialLibrary& Of(Application& app);

    /// The material of that name, made white and untextured on first use.
    std::shared_ptr<Material> Get(const std::string& name);
    /// The material of that name, or null.
    std::shared_ptr<Material> Find(const std::string& name) const;
    /// The material of that name with this texture and colour, made if missing, changed in place if not.
    std::shared_ptr<Material> Define(const std::string& name, const std::string& mainTexture,
                                     const glm::vec4& color = glm::vec4(1.0f));
    std::size_t Count() const { return m_materials.size(); }

private:
    std::vector<std::shared_ptr<Material>> m_materials;
};

} // namespace citybus
