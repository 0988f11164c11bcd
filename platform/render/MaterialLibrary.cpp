/*
 * Keeps named materials in a list and hands out shared pointers to them. `Get` appends only after
 * `Find` misses, and `Define` goes through `Get`, so asking again for a name yields the same
 * object.
 */
#include "platform/render/MaterialLibrary.h"

#include "platform/Application.h"

namespace citybus {

MaterialLibrary& MaterialLibrary::Of(Application& app) { return app.Slot<MaterialLibrary>(); }

std::shared_ptr<Material> MaterialLibrary::Find(const std::string& name) const {
    for (const auto& material : m_materials)
        if (material->name == name) return material;
    return nullptr;
}

std::shared_ptr<Material> MaterialLibrary::Get(const std::string& name) {
    if (auto found = Find(name)) return found;
    m_materials.push_back(std::make_shared<Material>(name, std::string()));
    return m_materials.back();
}

std::shared_ptr<Material> MaterialLibrary::Define(const std::string& name, const std::string& mainTexture,
                                                  const glm::vec4& color) {
    std::shared_ptr<Material> material = Get(name);
    material->mainTexture = mainTexture;
    // Both fields are overwritten, so redefining without a colour resets it to white.
    material->color = color;
    return material;
}

} // namespace citybus
