#include "scenes/WorldBuilder.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/mesh/MeshBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Ground.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/models/BuildingModel.h"
#include "scenes/models/ModelKit.h"
#include "scenes/models/ModelObjects.h"
#include "scenes/models/RoadModel.h"
#include "scenes/models/StreetFurniture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace citybus {

namespace {

constexpr float kEdgeMargin = 15.0f;   ///< m from the outermost street or lot to the edge wall
constexpr float kWallHeight = 1.6f;    ///< m, higher than a bus's wheels and bumper
constexpr float kWallThickness = 1.0f; ///< m

void DefineEdgeMaterial(Scene& scene) {
    MaterialLibrary::Of(scene.GetApp()).Define("edge-barrier", "white", glm::vec4(0.64f, 0.62f, 0.58f, 1.0f));
}

constexpr float kBlockDetail = 190.0f; ///< m from a block's middle within which it is drawn in full

District ModelDistrict(DistrictKind kind) {
    switch (kind) {
    case DistrictKind::Downtown: return District::Centre;
    case DistrictKind::Houses: return District::Houses;
    case DistrictKind::Industry: return District::Industry;
    case DistrictKind::Shops:
    case DistrictKind::Park: break;
    }
    return District::Shops;
}

/// A park's paths and pond, in the block's own frame (its middle at the origin).
void AppendParkGround(MeshBuilder& b, float inner) {
    constexpr glm::vec3 kWater{0.30f, 0.50f, 0.60f};
    PaintBox(b, palette::kPavement, {0, 0.04f, 0}, {inner + 4.0f, 0.08f, kParkPath});
    PaintBox(b, palette::kPavement, {0, 0.04f, 0}, {kParkPath, 0.08f, inner + 4.0f});
    const glm::vec2 pond = ParkPondCentre(inner) - glm::vec2(inner * 0.5f);
    const float radius = ParkPondRadius(inner);
    PaintCylinder(b, palette::kKerb, {pond.x, 0.06f, pond.y}, radius + 0.8f, 0.12f, 1, 20);
    PaintCylinder(b, kWater, {pond.x, 0.08f, pond.y}, radius, 0.12f, 1, 20);
}

BuildingLot LotOf(const LotLayout& lot, unsigned seed) {
    BuildingLot out;
    out.ground = lot.centre - glm::vec3(0, lot.size.y * 0.5f, 0);
    const bool alongX = lot.side == 0 || lot.side == 2;
    out.width = alongX ? lot.size.x : lot.size.z;
    out.depth = alongX ? lot.size.z : lot.size.x;
    out.height = lot.size.y;
    const float yaws[4] = {180.0f, 90.0f, 0.0f, -90.0f};
    out.yaw = yaws[lot.side & 3];
    out.district = ModelDistrict(lot.district);
    out.seed = seed;
    return out;
}

/// One block's buildings and trees as a few shared meshes: the buildings near and far, the tree
/// crowns and roof snow of each theme.
struct BlockMeshes {
    MeshBuilder near, far, forest, snow, forestFar, snowFar;
};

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

    // The map's edge: a low concrete wall all round, inside the ground, so no bus can drive off into nothing.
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

    world.forestGroup = &scene.CreateObject("ForestScenery", root);
    world.snowGroup = &scene.CreateObject("SnowScenery", root);
    const glm::vec3 groundAt(centre.x, 0.0f, centre.z);
    ModelObject(scene, "Grass", world.forestGroup->GetTransform(), groundAt,
                VergeModel(extent.x + 600.0f, extent.z + 600.0f, palette::kForest.verge));
    ModelObject(scene, "Snow", world.snowGroup->GetTransform(), groundAt,
                VergeModel(extent.x + 600.0f, extent.z + 600.0f, palette::kSnow.verge));

    // Every street and every junction share one model each.
    world.roads = &scene.CreateObject("Roads", root);
    const auto street = StreetModel(layout.streets.empty() ? 1.0f : layout.streets.front().length,
                                    layout.roadWidth, layout.pavement);
    const auto junction = JunctionModel(layout.roadWidth, layout.pavement);
    int piece = 0;
    for (const StreetLayout& s : layout.streets) {
        GameObject& object = ModelObject(scene, "Street" + std::to_string(piece++),
                                         world.roads->GetTransform(), s.centre, street);
        object.GetTransform().SetLocalEulerAngles({0, s.yaw, 0});
    }
    for (const glm::vec3& at : layout.junctions)
        ModelObject(scene, "Junction" + std::to_string(piece++), world.roads->GetTransform(), at, junction);

    GameObject& buildings = scene.CreateObject("Buildings", root);
    std::vector<BlockMeshes> blocks(layout.blocks.size());
    int lot = 0;
    for (const LotLayout& entry : layout.lots) {
        const std::string index = std::to_string(lot);
        BlockMeshes& block = blocks[static_cast<std::size_t>(entry.block)];
        const glm::vec3 origin = layout.blocks[static_cast<std::size_t>(entry.block)].centre;
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), -origin);
        const glm::vec3 base = entry.centre - glm::vec3(0, entry.size.y * 0.5f, 0);
        for (MeshBuilder* b :
             {&block.near, &block.far, &block.forest, &block.snow, &block.forestFar, &block.snowFar})
            b->PushTransform(local);
        if (!entry.tree) {
            const BuildingLot built = LotOf(entry, static_cast<unsigned>(lot) * 31u + 7u);
            const float height = AppendBuilding(block.near, &block.snow, built, 0);
            AppendBuilding(block.far, &block.snowFar, built, 1);
            // The collider stands where the building does, as tall as it is drawn.
            GameObject& solid = scene.CreateObject("Building" + index, &buildings.GetTransform());
            solid.GetTransform().SetPosition(base);
            BoxCollider& box = solid.AddComponent<BoxCollider>();
            box.size = {entry.size.x, height, entry.size.z};
            box.center = {0, height * 0.5f, 0};
        } else {
            // Every tree is an obstacle in both themes; only its crown changes.
            const int kind = lot % 3;
            const glm::mat4 at = glm::translate(glm::mat4(1.0f), base);
            block.near.PushTransform(at);
            AppendTree(block.near, palette::kForest, kind, true, false);
            block.near.PopTransform();
            block.forest.PushTransform(at);
            AppendTree(block.forest, palette::kForest, kind, false, true);
            block.forest.PopTransform();
            block.snow.PushTransform(at);
            AppendTree(block.snow, palette::kSnow, kind, false, true);
            block.snow.PopTransform();
            block.forestFar.PushTransform(at);
            AppendTree(block.forestFar, palette::kForest, kind, false, true, true);
            block.forestFar.PopTransform();
            block.snowFar.PushTransform(at);
            AppendTree(block.snowFar, palette::kSnow, kind, false, true, true);
            block.snowFar.PopTransform();
            GameObject& trunk = scene.CreateObject("Trunk" + index, &buildings.GetTransform());
            trunk.GetTransform().SetPosition(base);
            BoxCollider& box = trunk.AddComponent<BoxCollider>();
            box.size = {0.6f, 4.0f, 0.6f};
            box.center = {0, 2.0f, 0};
        }
        for (MeshBuilder* b :
             {&block.near, &block.far, &block.forest, &block.snow, &block.forestFar, &block.snowFar})
            b->PopTransform();
        ++lot;
    }
    for (std::size_t b = 0; b < blocks.size(); ++b)
        if (layout.blocks[b].district == DistrictKind::Park)
            for (MeshBuilder* mesh : {&blocks[b].near, &blocks[b].far})
                AppendParkGround(*mesh, layout.blocks[b].buildable);
    OcclusionSettings occlusion;
    occlusion.groundFade = 2.5f;
    occlusion.groundStrength = 0.4f;
    occlusion.betweenParts = false;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::string name = "Block" + std::to_string(b);
        const glm::vec3 at = layout.blocks[b].centre;
        auto near = Share(blocks[b].near, name, &occlusion);
        auto far = Share(blocks[b].far, name + "-far", &occlusion);
        ModelObject(scene, name, buildings.GetTransform(), at,
                    MakeModel(name, {{near, kBlockDetail}, {far, 1e9f}}));
        ModelObject(scene, name + "Crowns", world.forestGroup->GetTransform(), at,
                    MakeModel(name + "-crowns",
                              {{Share(blocks[b].forest, name + "-crowns", &occlusion), kBlockDetail},
                               {Share(blocks[b].forestFar, name + "-crowns-far", &occlusion), 1e9f}}));
        ModelObject(
            scene, name + "Snow", world.snowGroup->GetTransform(), at,
            MakeModel(name + "-snow", {{Share(blocks[b].snow, name + "-snow", &occlusion), kBlockDetail},
                                       {Share(blocks[b].snowFar, name + "-snow-far", &occlusion), 1e9f}}));
    }
    return world;
}

} // namespace citybus
