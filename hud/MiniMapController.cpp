#include "hud/MiniMapController.h"

#include "platform/Application.h"
#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/widgets/RectTransform.h"

#include <algorithm>
#include <array>

namespace citybus {

namespace {

// The lower bound wins on a panel too small for both margins.
float ClampLowerFirst(float value, float lower, float upper) {
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

} // namespace

std::vector<MapObject>& MiniMapController::mapObjects(Application& app) {
    return app.Slot<Registry>().mapObjects;
}

void MiniMapController::RegisterMapObject(GameObject& obj, const Image& img) {
    const GameObject& original = img.GetGameObject();
    // The clone's own copy of the template image, should its object carry more than one.
    const std::vector<Image*> originals = original.GetComponents<Image>();
    const auto index = std::find(originals.begin(), originals.end(), &img) - originals.begin();
    GameObject& clone = obj.GetScene().Instantiate(original);
    const std::vector<Image*> clones = clone.GetComponents<Image>();
    CITYBUS_ASSERT(static_cast<std::size_t>(index) < clones.size(),
                   "MiniMapController: the icon template is being destroyed");
    mapObjects(obj.GetScene().GetApp()).push_back(MapObject{Ref<GameObject>(obj), Ref<Image>(clones[index])});
}

void MiniMapController::RemoveMapObject(GameObject& obj) {
    std::vector<MapObject>& registry = mapObjects(obj.GetScene().GetApp());
    std::vector<MapObject> kept;
    for (const MapObject& record : registry) {
        if (record.owner.Get() != &obj) {
            kept.push_back(record);
            continue;
        }
        // The image and the clone object it sat on: an emptied icon object would linger otherwise.
        if (Image* icon = record.icon.Get()) {
            GameObject& iconObject = icon->GetGameObject();
            iconObject.GetScene().Destroy(*icon);
            iconObject.GetScene().Destroy(iconObject);
        }
    }
    // Same list object: the registry is shared, not replaced.
    registry.clear();
    registry.insert(registry.end(), kept.begin(), kept.end());
}

void MiniMapController::Update() {
    updateDelay -= GetApp().GetTime().GetDeltaTime();
    if (updateDelay > 0.0f) return;
    // Overshoot is dropped, so passes are at least the interval apart.
    updateDelay = kIconInterval;
    DrawMapIcons();
}

void MiniMapController::DrawMapIcons() {
    const RectTransform* panel = GetComponent<RectTransform>();
    CITYBUS_ASSERT(panel, "MiniMapController: the minimap panel has no RectTransform");
    for (const MapObject& record : mapObjects(GetApp())) {
        const glm::vec3 viewport =
            mapCamera->WorldToViewportPoint(record.owner->GetTransform().GetPosition());
        Transform& icon = record.icon->GetTransform();
        icon.SetParent(&GetTransform(), true);
        const std::array<glm::vec3, 4> corners = panel->GetWorldCorners();
        const glm::vec3& lowerLeft = corners[0];
        const glm::vec3& upperLeft = corners[1];
        const glm::vec3& upperRight = corners[2];
        // Scaled by the panel's own size, offset and bounded by its world corners.
        const float x = ClampLowerFirst(viewport.x * panel->size.x + lowerLeft.x, lowerLeft.x + kEdgeMargin,
                                        upperRight.x - kEdgeMargin);
        const float y = ClampLowerFirst(viewport.y * panel->size.y + lowerLeft.y, lowerLeft.y + kEdgeMargin,
                                        upperLeft.y - kEdgeMargin);
        icon.SetPosition({x, y, 0.0f});
    }
}

} // namespace citybus
