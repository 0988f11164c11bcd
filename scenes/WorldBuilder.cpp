#include "scenes/WorldBuilder.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Ground.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace citybus {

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
