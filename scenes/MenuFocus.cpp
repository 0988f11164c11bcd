#include "scenes/MenuFocus.h"

#include "menu/MenuNavigator.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/ads/AdPlatform.h"
#include "platform/ads/LocalAdNetwork.h"
#include "scenes/UiBuilder.h"

namespace citybus {

void AddMenuFocus(Scene& scene, UiBuilder& ui, GameObject& canvas, GameObject* drivingLayer) {
    const glm::vec4 kFocus{1.0f, 0.9f, 0.35f, 1.0f};
    GameObject& frame = scene.CreateObject("Focus", &canvas.GetTransform());
    for (const char* bar : {"Bottom", "Top", "Left", "Right"})
        ui.Panel(bar, &frame.GetTransform(), {0, 0}, {4, 4}, "white", kFocus);
    frame.SetActive(false);
    MenuNavigator& navigator = canvas.AddComponent<MenuNavigator>();
    navigator.Canvas = &canvas;
    navigator.Frame = &frame;
    navigator.DrivingLayer = drivingLayer;
    // A full-screen ad closes with Enter or the pad's A too, so keys alone never get stuck behind one.
    Application& app = scene.GetApp();
    navigator.closeOverlay = [&app] {
        return app.HasSlot<AdPlatform>() && AdPlatform::Of(app).Network().CloseFullScreen();
    };
}

} // namespace citybus
