/*
 * Finds the bus once, then moves and turns this object's transform with it each frame.
 */
#include "hud/MiniMap.h"

#include "platform/Logger.h"
#include "platform/Scene.h"

#include <string_view>

namespace citybus {

namespace {
constexpr std::string_view kPlayerTag = "Player";
} // namespace

void MiniMap::Start() {
    player = GetScene().FindWithTag(kPlayerTag);
    if (!player) GetLog().Error("MiniMap: no active object tagged \"Player\"; the map camera stays put");
}

void MiniMap::LateUpdate() {
    const GameObject* bus = player.Get();
    if (!bus) return;
    Transform& camera = GetTransform();
    const glm::vec3 busPosition = bus->GetTransform().GetPosition();
    // Keeping the camera's own y means hills under the bus do not change its height.
    camera.SetPosition({busPosition.x, camera.GetPosition().y, busPosition.z});
    camera.SetEulerAngles({90.0f, bus->GetTransform().GetEulerAngles().y, 0.0f});
}

} // namespace citybus
