#pragma once

#include "hud/MapObject.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Image.h"

#include <vector>

namespace citybus {

class Application;
class GameObject;

/// The minimap panel: keeps the process-wide list of registered icons and, every half second of
/// scaled time, places each icon where the map camera sees its owner, kept inside the panel.
/// Needs a RectTransform on its own object (the panel).
class MiniMapController : public ComponentOf<MiniMapController> {
    CITYBUS_COMPONENT(MiniMapController)
public:
    static constexpr float kIconInterval = 0.5f; ///< s of scaled time between icon passes
    static constexpr float kEdgeMargin = 10.0f;  ///< canvas px between a pinned icon and the panel edge

    /// The process's registry (`app.Slot<MiniMapController::Registry>()`), so it outlives scenes
    /// and a fresh Application starts with none.
    struct Registry {
        std::vector<MapObject> mapObjects; ///< in registration order
    };

    // Scene contract.
    Ref<Camera> mapCamera; ///< the minimap camera; its view places the icons

    // Run-time state.
    float updateDelay = kIconInterval; ///< s of scaled time until the next icon pass

    static std::vector<MapObject>& mapObjects(Application& app);
    /// Adds a record for `obj` with a fresh, unparented clone of `img`; no duplicate check.
    static void RegisterMapObject(GameObject& obj, const Image& img);
    /// Drops every record of `obj` (survivors keep their order) and destroys their icons.
    static void RemoveMapObject(GameObject& obj);

    void Update() override;
    void DrawMapIcons();
};

} // namespace citybus
