#include "scenes/WorldBuilder.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Ground.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace citybus {

namespace {
constexpr float kEdgeMargin = 15.0f;   ///< m from the outermost street or lot to the edge wall
constexpr float kWallHeight = 1.6f;    ///< m, higher than a bus's wheels and bumper
constexpr float kWallThickness = 1.0f; ///< m

void DefineEdgeMaterial(Scene& scene) {
    MaterialLibrary::Of(scene.GetApp()).Define("edge-barrier", "white", glm::vec4(0.85f, 0.3f, 0.15f, 1.0f));
}
} // namespace

GameObject& MakeBlock(Scene& scene, const std::string& name, const glm::vec3& centre, const glm::vec3& size,
                      const std::string& material, bool solid, Transform* parent) {
    GameObject& object = scene.CreateObject(name, parent);
    object.GetTransform().SetPosition(centre);
    object.GetTransform().SetLocalScale(size);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = PrimitiveType::Box;
    renderer.material = MaterialLibrary::Of(scene.GetApp()).Get(material);
    if (solid) object.AddComponent<BoxCollider>(); // a unit box, scaled with the object
    return object;
}

WorldObjects BuildWorld(Scene& scene, const WorldLayout& layout) {
    WorldObjects world;
    world.root = &scene.CreateObject("World");
    Transform* root = &world.root->GetTransform();

    const glm::vec3 centre = (layout.minCorner + layout.maxCorner) * 0.5f;
    const glm::vec3 extent = layout.maxCorner - layout.minCorner + glm::vec3(80.0f);
    GroundSettings ground;
    ground.center = glm::vec3(centre.x, 0.0f, centre.z);
    ground.extent = glm::vec2(extent.x, extent.z);
    CreateGround(scene, ground, root);
    MakeBlock(scene, "Grass", glm::vec3(centre.x, -0.05f, centre.z), glm::vec3(extent.x, 0.1f, extent.z),
              "ground", false, root);

    // The map's edge: a low wall all round, inside the ground, so no bus can drive off into nothing.
    DefineEdgeMaterial(scene);
    const glm::vec3 lo = layout.minCorner - glm::vec3(kEdgeMargin);
    const glm::vec3 hi = layout.maxCorner + glm::vec3(kEdgeMargin);
    const glm::vec3 mid = (lo + hi) * 0.5f;
    const glm::vec3 span = hi - lo;
    GameObject& edge = scene.CreateObject("MapEdge", root);
    const glm::vec3 walls[4][2] = {
        {{mid.x, kWallHeight * 0.5f, lo.z}, {span.x + kWallThickness, kWallHeight, kWallThickness}},
        {{mid.x, kWallHeight * 0.5f, hi.z}, {span.x + kWallThickness, kWallHeight, kWallThickness}},
        {{lo.x, kWallHeight * 0.5f, mid.z}, {kWallThickness, kWallHeight, span.z}},
        {{hi.x, kWallHeight * 0.5f, mid.z}, {kWallThickness, kWallHeight, span.z}}};
    int side = 0;
    for (const auto& wall : walls)
        MakeBlock(scene, "Barrier" + std::to_string(side++), wall[0], wall[1], "edge-barrier", true,
                  &edge.GetTransform());

    world.roads = &scene.CreateObject("Roads", root);
    int piece = 0;
    for (const RoadLayout& road : layout.roads)
        MakeBlock(scene, "Street" + std::to_string(piece++), road.centre + glm::vec3(0, 0.01f, 0), road.size,
                  "road", false, &world.roads->GetTransform());

    GameObject& buildings = scene.CreateObject("Buildings", root);
    world.forestGroup = &scene.CreateObject("ForestScenery", root);
    world.snowGroup = &scene.CreateObject("SnowScenery", root);
    int lot = 0;
    for (const LotLayout& entry : layout.lots) {
        const std::string index = std::to_string(lot++);
        if (!entry.tree) {
            MakeBlock(scene, "Building" + index, entry.centre, entry.size, "building", true,
                      &buildings.GetTransform());
            continue;
        }
        // Every tree is an obstacle in both themes; only its crown changes.
        const glm::vec3 base = entry.centre - glm::vec3(0, entry.size.y * 0.5f, 0);
        MakeBlock(scene, "Trunk" + index, base + glm::vec3(0, 2.0f, 0), glm::vec3(0.6f, 4.0f, 0.6f), "bark",
                  true, &buildings.GetTransform());
        MakeBlock(scene, "Leaves" + index, base + glm::vec3(0, 5.0f, 0), glm::vec3(3.2f, 3.0f, 3.2f),
                  "leaves", false, &world.forestGroup->GetTransform());
        MakeBlock(scene, "SnowCap" + index, base + glm::vec3(0, 4.6f, 0), glm::vec3(2.6f, 1.6f, 2.6f),
                  "snowcap", false, &world.snowGroup->GetTransform());
    }
    return world;
}

} // namespace citybus
