/*
 * Switches the scene between its snow and forest looks by toggling scenery objects and rewriting
 * the shared road and road-side materials. Start picks the sky, and Update then applies one theme
 * and hides the other's objects every frame, so outside changes to these settings last only until
 * the next update.
 */
#include "hud/zr_EnvirementManager.h"

#include "platform/Assert.h"
#include "platform/Logger.h"
#include "platform/Scene.h"
#include "platform/render/RenderSettings.h"

namespace citybus {

namespace {

// Road tints, linear grey.
constexpr float kSnowRoadGrey = 0.55f;
constexpr float kForestRoadGrey = 0.4f;

// Stops on an unset material with the given message before it is dereferenced.
Material& Checked(const std::shared_ptr<Material>& material, const char* message) {
    CITYBUS_ASSERT(material, message);
    return *material;
}

} // namespace

void zr_EnvirementManager::Start() {
    // Snowfall starts off in both themes; the first snow update turns it on.
    SnowFall->SetActive(false);
    // Each theme under its own sky: a forest under the snow sky looks wrong.
    GetScene().GetSystem<RenderSettings>().skybox =
        EnvirementName == zr_EName::Snow ? SnowSkyBox : ForestSkyBox;
}

void zr_EnvirementManager::Update() {
    if (EnvirementName == zr_EName::Snow) {
        SnowEnvirement();
        ForestEnvirementElements->SetActive(false);
    } else {
        // This call leaves the snow objects alone, so the one after it has to hide them.
        ForestEnvirement();
        hideSnowEniverment();
    }
}

void zr_EnvirementManager::OnDisable() { GetLog().Info("script was removed"); }

void zr_EnvirementManager::SnowEnvirement() {
    SnowFall->SetActive(true);
    Material& road = Checked(Road, "zr_EnvirementManager: Road is not set");
    road.mainTexture = SnowRoadTexture;
    road.color = {kSnowRoadGrey, kSnowRoadGrey, kSnowRoadGrey, 1.0f};
    Checked(RoadSides, "zr_EnvirementManager: RoadSides is not set").mainTexture = SnowTexture;
    SnowEnvirementEelemets->SetActive(true);
}

void zr_EnvirementManager::ForestEnvirement() {
    Material& road = Checked(Road, "zr_EnvirementManager: Road is not set");
    road.mainTexture = ForestRoadTexture;
    road.color = {kForestRoadGrey, kForestRoadGrey, kForestRoadGrey, 1.0f};
    Checked(RoadSides, "zr_EnvirementManager: RoadSides is not set").mainTexture = ForestSideTexture;
    ForestEnvirementElements->SetActive(true);
}

void zr_EnvirementManager::hideSnowEniverment() {
    SnowFall->SetActive(false);
    SnowEnvirementEelemets->SetActive(false);
}

} // namespace citybus
