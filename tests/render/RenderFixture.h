/*
 * Builds the small scene the render tests draw, click on and probe for pixels. BuildRenderFixture
 * sets up sky and fog, then the cameras, the street and its boxes, and last the canvas, using
 * AddMesh for solid objects and AddWidget for 2D ones. AddModel builds on AddMesh and gives the
 * renderer a model, for which ColouredCubeMesh can supply the geometry. RenderFixtureLayout holds
 * the panel and button rectangles, so a test aims at the same numbers the builder used. A press
 * travels from the Play button, by operation name, to the PlayCounter on the canvas, where tests
 * read the count.
 */
#pragma once

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureCatalog.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

namespace citybus::test {

/// Counts presses of the fixture's Play button.
class PlayCounter : public ComponentOf<PlayCounter> {
    CITYBUS_COMPONENT(PlayCounter)
public:
    int plays = 0;
    void OnClickPlay() { ++plays; }
    const InvokeTable& Invokables() const override {
        // The name in the table must equal the string passed to Bind in BuildRenderFixture. The
        // table is static, so it is built on the first call and the returned reference stays
        // valid.
        static const InvokeTable table{
            InvokableOf<PlayCounter>::Of("OnClickPlay", &PlayCounter::OnClickPlay)};
        return table;
    }
};

/// Where the fixture's widgets sit, in canvas pixels (1280×720, origin lower left).
struct RenderFixtureLayout {
    // X and Y are the rectangle's centre: the panel spans x 40 to 420 and y 410 to 670.
    static constexpr float kPanelX = 230.0f, kPanelY = 540.0f, kPanelWidth = 380.0f, kPanelHeight = 260.0f;
    static constexpr float kButtonX = 230.0f, kButtonY = 480.0f, kButtonWidth = 240.0f, kButtonHeight = 80.0f;
};

// x and y are canvas coordinates of the widget's centre even under a parent: Title passes the
// panel's own x, not an offset from it.
inline GameObject& AddWidget(Scene& scene, const std::string& name, Transform* parent, float x, float y,
                             float width, float height) {
    GameObject& object = scene.CreateObject(name, parent);
    object.GetTransform().SetPosition({x, y, 0.0f});
    object.AddComponent<RectTransform>().size = {width, height};
    return object;
}

inline GameObject& AddMesh(Scene& scene, const std::string& name, PrimitiveType type,
                           const glm::vec3& position, const glm::vec3& scale,
                           std::shared_ptr<Material> material) {
    GameObject& object = scene.CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = type;
    renderer.material = std::move(material);
    return object;
}

/// A 1 m cube as a model mesh: every face its own four corners, `top` on the upper face and
/// `sides` on the rest.
inline std::shared_ptr<Mesh> ColouredCubeMesh(const glm::vec4& top, const glm::vec4& sides) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "cube";
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes across the face, chosen so that u × v = n: corners wind counter-clockwise outside.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, n.y) : glm::vec3(-n.z, 0, n.x);
        const glm::vec3 v = glm::cross(n, u);
        // Taken before the corners are added, so the indices point at this face's own four. The
        // third face starts at 8 and gets triangles 8, 9, 10 and 8, 10, 11; the whole cube has 24
        // vertices and 36 indices.
        const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        for (const glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            mesh->vertices.push_back({(n + c.x * u + c.y * v) * 0.5f, n, n.y > 0.5f ? top : sides});
        mesh->indices.insert(mesh->indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    return mesh;
}

/// An object drawing `model` at `position`, scaled, with a material that tints it.
inline GameObject& AddModel(Scene& scene, const std::string& name, std::shared_ptr<const Model> model,
                            const glm::vec3& position, const glm::vec3& scale,
                            std::shared_ptr<Material> material) {
    // AddMesh attaches a MeshRenderer to the object, which is why the lookup below is dereferenced
    // without a check.
    GameObject& object = AddMesh(scene, name, PrimitiveType::Box, position, scale, std::move(material));
    object.GetComponent<MeshRenderer>()->model = std::move(model);
    return object;
}

/// A street between rows of boxes under a day sky, a top-down minimap in the lower right, and a
/// menu panel with a title and a Play button; `boxes` sets how many boxes line the street.
inline void BuildRenderFixture(Scene& scene, int boxes = 12) {
    MaterialLibrary& materials = MaterialLibrary::Of(scene.GetApp());
    RenderSettings& settings = scene.GetSystem<RenderSettings>();
    settings.skybox = materials.Define("sky", std::string(TextureCatalog::kSkyDay));
    settings.fog = true;
    settings.fogStartDistance = 60.0f;
    // WindowTest counts on this distance: it puts a mesh at z = -400, 384 m from the main camera,
    // to have it past the fog's end.
    settings.fogEndDistance = 260.0f;

    GameObject& eye = scene.CreateObject("Main Camera");
    eye.GetTransform().SetPosition({0.0f, 7.0f, -16.0f});
    // The direction is worked out from where the camera stands, so the position has to be set
    // first.
    eye.GetTransform().LookAt({0.0f, 1.0f, 10.0f});
    eye.AddComponent<Camera>();

    GameObject& map = scene.CreateObject("Minimap Camera");
    map.GetTransform().SetPosition({0.0f, 60.0f, 10.0f});
    map.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    Camera& minimap = map.AddComponent<Camera>();
    minimap.orthographic = true;
    minimap.orthographicSize = 30.0f;
    // Fractions of the window from its lower left: x 0.78 to 0.98, y 0.03 to 0.33. The inset test
    // reads pixels inside this area.
    minimap.rect = {0.78f, 0.03f, 0.2f, 0.3f};
    minimap.depth = 1.0f;

    AddMesh(scene, "Ground", PrimitiveType::Plane, {0, 0, 0}, {12, 1, 12},
            materials.Define("grass", std::string(TextureCatalog::kGrass)));
    // Centred at half its 0.04 thickness, the slab rests on the ground and its top lies just above
    // the grass, so the two surfaces do not coincide.
    AddMesh(scene, "Street", PrimitiveType::Box, {0, 0.02f, 20}, {8, 0.04f, 120},
            materials.Define("road", std::string(TextureCatalog::kAsphalt)));
    const auto red = materials.Define("red", "", {0.85f, 0.2f, 0.15f, 1.0f});
    const auto blue = materials.Define("blue", "", {0.2f, 0.35f, 0.85f, 1.0f});
    const auto building = materials.Define("building", std::string(TextureCatalog::kBuilding));
    const int perSide = (boxes + 1) / 2;
    // Growing rows with the square root keeps each side about four times as long as it is deep. 12
    // boxes give 6 a side and 2 rows of 3 columns; 100 give 50 a side and 4 rows.
    const int rows = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(perSide) / 4.0f))));
    for (int i = 0; i < boxes; ++i) {
        const int side = i % 2 == 0 ? -1 : 1;
        const int slot = i / 2;
        // Rows step away from the street along x, columns run along z. With 12 boxes, box 7 is on
        // the right in slot 3, so column 1, row 1: x = 16, z = 8.
        const int column = slot / rows, row = slot % rows;
        // Heights cycle through 3, 7, 11, 5 and 9 without randomness, so every build gives the
        // same picture. Half the height as y stands the box on the ground.
        const float height = 3.0f + static_cast<float>((i * 7) % 5) * 2.0f;
        const auto& material = i % 3 == 0 ? building : (i % 3 == 1 ? red : blue);
        AddMesh(scene, "Box" + std::to_string(i), PrimitiveType::Box,
                {static_cast<float>(side) * (8.0f + static_cast<float>(row) * 8.0f), height * 0.5f,
                 static_cast<float>(column) * 8.0f},
                {5.0f, height, 5.0f}, material);
    }

    using L = RenderFixtureLayout;
    // Tests find objects by path, such as "Canvas/Menu/Title", so these names and their nesting
    // must stay in step with them.
    GameObject& canvas = scene.CreateObject("Canvas");
    PlayCounter& counter = canvas.AddComponent<PlayCounter>();
    GameObject& panel = AddWidget(scene, "Menu", &canvas.GetTransform(), L::kPanelX, L::kPanelY,
                                  L::kPanelWidth, L::kPanelHeight);
    Image& panelImage = panel.AddComponent<Image>();
    panelImage.sprite = "panel";
    panelImage.color = {0.1f, 0.13f, 0.2f, 0.88f}; // sprites are white shapes: the tint is the colour
    GameObject& title =
        AddWidget(scene, "Title", &panel.GetTransform(), L::kPanelX, L::kPanelY + 80.0f, 340.0f, 60.0f);
    Text& titleText = title.AddComponent<Text>();
    titleText.text = "City Bus";
    titleText.fontSize = 44.0f;
    GameObject& play = AddWidget(scene, "Play", &panel.GetTransform(), L::kButtonX, L::kButtonY,
                                 L::kButtonWidth, L::kButtonHeight);
    play.AddComponent<Image>().sprite = "button";
    play.AddComponent<Button>().Bind(counter, "OnClickPlay");
    // Being a child of the button with the same rectangle, the label is drawn after the button's
    // image and so over it.
    GameObject& label = AddWidget(scene, "Label", &play.GetTransform(), L::kButtonX, L::kButtonY,
                                  L::kButtonWidth, L::kButtonHeight);
    Text& labelText = label.AddComponent<Text>();
    labelText.text = "Play";
    labelText.fontSize = 34.0f;
    labelText.color = {0.1f, 0.1f, 0.12f, 1.0f};
}

} // namespace citybus::test
