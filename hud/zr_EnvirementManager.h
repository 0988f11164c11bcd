#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/render/Material.h"

#include <memory>
#include <string>

namespace citybus {

/// The world's theme.
enum class zr_EName { Snow = 0, Forest = 1 };

/// Dresses the scene as snow or forest: scenery groups, road and road-side textures, road tint
/// and sky. The look is applied again every frame, so a theme changed while running shows on the
/// next frame; the sky is set once, at start.
class zr_EnvirementManager : public ComponentOf<zr_EnvirementManager> {
    CITYBUS_COMPONENT(zr_EnvirementManager)
public:
    // Scene contract.
    zr_EName EnvirementName = zr_EName::Snow;
    std::shared_ptr<Material> SnowSkyBox;   ///< the snow theme's sky
    std::shared_ptr<Material> ForestSkyBox; ///< the forest theme's sky
    std::shared_ptr<Material> RoadSides;    ///< shared: every road side changes with it
    std::shared_ptr<Material> Road;         ///< shared: every road changes with it
    // Textures by TextureCatalog name.
    std::string SnowTexture;                  ///< road sides, snow
    std::string SnowRoadTexture;              ///< road, snow
    std::string ForestRoadTexture;            ///< road, forest
    std::string ForestSideTexture;            ///< road sides, forest
    Ref<GameObject> SnowEnvirementEelemets;   ///< the snow scenery group
    Ref<GameObject> SnowFall;                 ///< the falling-snow effect
    Ref<GameObject> ForestEnvirementElements; ///< the forest scenery group

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void SnowEnvirement();
    void ForestEnvirement();
    void hideSnowEniverment();
};

} // namespace citybus
