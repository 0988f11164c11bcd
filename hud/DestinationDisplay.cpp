/*
 * Works out the sign's text each frame and asks for a new model only when that text differs from
 * the one lit.
 */
#include "hud/DestinationDisplay.h"

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "play/GameController.h"
#include "state/PrefKeys.h"

namespace citybus {

void DestinationDisplay::Update() {
    std::string text = idleText;
    PreferenceStore& prefs = GetApp().GetPrefs();
    if (GameController* controller = routes.Get(); controller && prefs.GetInt(keys::kRouteSelected) != 0)
        if (const CityPaths* path =
                controller->RouteAt(prefs.GetInt(keys::kCurrentLevel), prefs.GetInt(keys::kSelectedPath)))
            text = path->endCityName;
    // `m_shown` starts empty, so `m_lit` is what lets an empty first text through.
    if (m_lit && text == m_shown) return;
    MeshRenderer* renderer = GetGameObject().GetComponent<MeshRenderer>();
    // Leaving before `m_shown` is updated makes the next frame try again.
    if (!renderer || !lettering) return;
    renderer->model = lettering(text);
    m_shown = text;
    m_lit = true;
}

} // namespace citybus
