/*
 * Builds a flat ground out of static boxes: one object placed at the requested centre, with a grid
 * of child objects that each carry a box collider. The object exists before the settings are
 * checked, so the caller gets a valid reference even when no tiles are made.
 */
#include "platform/physics/Ground.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace citybus {

GameObject& CreateGround(Scene& scene, const GroundSettings& settings, Transform* parent) {
    GameObject& ground = scene.CreateObject(settings.name, parent);
    ground.GetTransform().SetPosition(settings.center);
    const bool valid = settings.tileSize > 0.0f && settings.thickness > 0.0f && settings.extent.x > 0.0f &&
                       settings.extent.y > 0.0f && std::isfinite(settings.tileSize) &&
                       std::isfinite(settings.extent.x) && std::isfinite(settings.extent.y);
    if (!valid) {
        scene.GetApp().GetLog().Error("ground " + settings.name +
                                      ": extent, tile size and thickness must be positive; no tiles made");
        return ground;
    }
    // Rounding up keeps a tile no larger than tileSize and gives at least one per axis; the extent
    // is then shared out evenly. An extent of 120 m with 50 m tiles gives 3 tiles of 40 m.
    const int across = static_cast<int>(std::ceil(settings.extent.x / settings.tileSize));
    const int along = static_cast<int>(std::ceil(settings.extent.y / settings.tileSize));
    const glm::vec2 tile(settings.extent.x / static_cast<float>(across),
                         settings.extent.y / static_cast<float>(along));
    for (int x = 0; x < across; ++x)
        for (int z = 0; z < along; ++z) {
            GameObject& piece = scene.CreateObject("Tile " + std::to_string(x) + "," + std::to_string(z),
                                                   &ground.GetTransform());
            // Tile centres are relative to the ground's middle: for 120 m in 3 tiles, x is -40, 0
            // and 40. Lowering by half the thickness puts the top face at the ground object's
            // height.
            piece.GetTransform().SetLocalPosition(
                {(static_cast<float>(x) + 0.5f) * tile.x - 0.5f * settings.extent.x,
                 -0.5f * settings.thickness,
                 (static_cast<float>(z) + 0.5f) * tile.y - 0.5f * settings.extent.y});
            piece.AddComponent<BoxCollider>().size = {tile.x, settings.thickness, tile.y};
        }
    return ground;
}

} // namespace citybus
