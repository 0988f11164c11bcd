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

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>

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

/// How far past a lot's footprint and the height it is built to its details may reach: an awning or a
/// loading canopy over the pavement (2.4 m at most), a chimney or mast over the roof (9 m at most).
constexpr float kOverhang = 3.0f;   ///< m, sideways
constexpr float kAboveRoof = 10.0f; ///< m
/// The same for a tree, from its foot: the widest crown is 2.4 m across the trunk, the tallest 7 m up.
constexpr float kCrownReach = 3.0f; ///< m, sideways
constexpr float kCrownTop = 8.0f;   ///< m

/// The farthest corner from `origin` of a box standing on `base`, turned by `yaw` degrees about +Y.
float FarthestCorner(const glm::vec3& origin, const glm::vec3& base, float yaw, const glm::vec2& half,
                     float top) {
    const float c = std::cos(glm::radians(yaw)), s = std::sin(glm::radians(yaw));
    float farthest = 0.0f;
    for (float x : {-half.x, half.x})
        for (float z : {-half.y, half.y})
            for (float y : {-1.0f, top}) {
                const glm::vec3 corner = base + glm::vec3(c * x + s * z, y, -s * x + c * z);
                farthest = std::max(farthest, glm::length(corner - origin));
            }
    return farthest;
}

/// One block's buildings and trees, drawn as a few shared meshes: the buildings near and far, the
/// tree crowns and roof snow of each theme. Each level of each part (buildings, the forest's crowns,
/// the snow's crowns and roofs) is made from the lots when a renderer uploads it, and its arrays go
/// right after: a theme never shown, or a level the camera never sees the block at, is never made.
/// Culling meanwhile uses a bound taken from the lots, on the safe side of every level.
struct BlockRecipe {
    struct Lot {
        bool tree = false;
        BuildingLot building; ///< when not a tree
        float top = 0.0f;     ///< m, the height the building is built to
        int kind = 0;         ///< a tree's
        glm::vec3 base{0.0f}; ///< m, its footprint's middle on the ground
    };
    enum Part { Buildings, Forest, Snow, kParts };
    static constexpr int kLevels = 2; ///< near, far
    std::string name;
    glm::vec3 origin{0.0f};
    OcclusionSettings occlusion;
    std::vector<Lot> lots;
    float parkLawn = 0.0f; ///< m across a park's lawn, which gets its paths and pond; 0 elsewhere

    /// m from the block's middle that no level of the part reaches past.
    float Radius(Part part) const {
        float radius = 0.0f;
        for (const Lot& lot : lots) {
            if (!lot.tree && part != Forest) {
                const BuildingLot& b = lot.building;
                const glm::vec2 half(b.width * 0.5f + kOverhang, b.depth * 0.5f + kOverhang);
                radius =
                    std::max(radius, FarthestCorner(origin, b.ground, b.yaw, half, lot.top + kAboveRoof));
            } else if (lot.tree) {
                radius = std::max(radius,
                                  FarthestCorner(origin, lot.base, 0.0f, glm::vec2(kCrownReach), kCrownTop));
            }
        }
        if (part == Buildings && parkLawn > 0.0f) {
            const float half = parkLawn * 0.5f + 4.0f; // the paths run 2 m past the lawn
            radius = std::max(radius, FarthestCorner(origin, origin, 0.0f, glm::vec2(half), 1.0f));
        }
        return radius;
    }

    /// The part's mesh at `level` (0 near, 1 far).
    Mesh Make(Part part, int level) const {
        MeshBuilder b;
        const bool far = level != 0;
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), -origin);
        for (const Lot& lot : lots) {
            b.PushTransform(local);
            if (!lot.tree) {
                if (part == Buildings) {
                    AppendBuilding(b, nullptr, lot.building, level);
                } else if (part == Snow) {
                    AppendRoofSnow(b, lot.building);
                }
            } else if (part != Buildings || !far) {
                // Every tree is an obstacle in both themes; only its crown changes. A far trunk is
                // hidden by its crown.
                const palette::Theme& theme = part == Snow ? palette::kSnow : palette::kForest;
                b.PushTransform(glm::translate(glm::mat4(1.0f), lot.base));
                AppendTree(b, theme, lot.kind, part == Buildings, part != Buildings, far);
                b.PopTransform();
            }
            b.PopTransform();
        }
        if (part == Buildings && parkLawn > 0.0f) AppendParkGround(b, parkLawn);
        b.BakeOcclusion(occlusion);
        return b.Take(MeshName(part, level));
    }

    std::string MeshName(Part part, int level) const {
        static const char* const kSuffix[kParts] = {"", "-crowns", "-snow"};
        return name + kSuffix[part] + (level != 0 ? "-far" : "");
    }

    /// Whether the part's level has nothing to draw: crowns without trees, a far view of trunks alone.
    bool Empty(Part part, int level) const {
        if (part == Buildings && parkLawn > 0.0f) return false;
        return std::none_of(lots.begin(), lots.end(), [&](const Lot& lot) {
            return part == Snow || (part == Forest ? lot.tree : !lot.tree || level == 0);
        });
    }
};

/// A model of one part of the block. Its levels hold no arrays: each is made when a renderer takes it
/// up, so only the GPU's copy of a level drawn is kept. A level the lots leave empty has no mesh.
std::shared_ptr<const Model> BlockModel(const std::shared_ptr<BlockRecipe>& block, const std::string& name,
                                        BlockRecipe::Part part) {
    auto model = std::make_shared<Model>();
    model->name = name;
    model->recipe = [block, part](Model& self) {
        self.boundingRadius = block->Radius(part);
        const float reach[BlockRecipe::kLevels] = {kBlockDetail, 1e9f};
        for (int level = 0; level < BlockRecipe::kLevels; ++level) {
            Model::Lod& lod = self.lods.emplace_back();
            lod.maxDistance = reach[level];
            if (block->Empty(part, level)) continue;
            auto mesh = std::make_shared<Mesh>();
            mesh->name = block->MeshName(part, level);
            mesh->make = [block, part, level] { return block->Make(part, level); };
            lod.mesh = std::move(mesh);
        }
    };
    return model;
}

/// Where the streets and junctions, pavements included, cover the ground, relative to `origin`. Each
/// rectangle stops short of the pieces' outer edges, so the verge still runs under the foot of a
/// kerb; a street's reaches as far into the junctions at its ends.
std::vector<GroundCover> StreetCover(const WorldLayout& layout, const glm::vec3& origin) {
    constexpr float kUnderKerb = 0.25f; ///< m
    const float half = layout.roadWidth * 0.5f + layout.pavement - kUnderKerb;
    std::vector<GroundCover> covered;
    const auto add = [&](const glm::vec3& centre, float alongX, float alongZ) {
        const glm::vec2 middle(centre.x - origin.x, centre.z - origin.z);
        if (alongX > 0.0f && alongZ > 0.0f)
            covered.push_back({middle - glm::vec2(alongX, alongZ), middle + glm::vec2(alongX, alongZ)});
    };
    for (const StreetLayout& s : layout.streets) {
        // Streets run along Z or, turned a quarter, along X.
        const bool alongX = std::abs(std::remainder(s.yaw, 180.0f)) > 45.0f;
        const float length = s.length * 0.5f + kUnderKerb;
        if (alongX)
            add(s.centre, length, half);
        else
            add(s.centre, half, length);
    }
    for (const glm::vec3& at : layout.junctions)
        add(at, half, half);
    return covered;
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
    // Tiles of 100 m put the wheels' ray hits within a millimetre on average and a few centimetres at
    // worst, as 50 m tiles do, with a quarter of the objects and colliders.
    ground.tileSize = 100.0f;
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
    // Each theme's verge is cut round the streets the first time it is drawn; headless, never.
    const auto verge = [covered =
                            std::make_shared<const std::vector<GroundCover>>(StreetCover(layout, groundAt)),
                        size = glm::vec2(extent.x, extent.z) + 600.0f](const glm::vec3& colour) {
        return DeferModel("verge",
                          [covered, size, colour] { return VergeModel(size.x, size.y, colour, *covered); });
    };
    ModelObject(scene, "Grass", world.forestGroup->GetTransform(), groundAt, verge(palette::kForest.verge));
    ModelObject(scene, "Snow", world.snowGroup->GetTransform(), groundAt, verge(palette::kSnow.verge));

    // Every street and every junction share one model each.
    world.roads = &scene.CreateObject("Roads", root);
    const float streetLength = layout.streets.empty() ? 1.0f : layout.streets.front().length;
    const auto street =
        DeferModel("street", [streetLength, width = layout.roadWidth, pavement = layout.pavement] {
            return StreetModel(streetLength, width, pavement);
        });
    const auto junction = DeferModel("junction", [width = layout.roadWidth, pavement = layout.pavement] {
        return JunctionModel(width, pavement);
    });
    int piece = 0;
    for (const StreetLayout& s : layout.streets) {
        GameObject& object = ModelObject(scene, "Street" + std::to_string(piece++),
                                         world.roads->GetTransform(), s.centre, street);
        object.GetTransform().SetLocalEulerAngles({0, s.yaw, 0});
    }
    for (const glm::vec3& at : layout.junctions)
        ModelObject(scene, "Junction" + std::to_string(piece++), world.roads->GetTransform(), at, junction);

    GameObject& buildings = scene.CreateObject("Buildings", root);
    std::vector<std::shared_ptr<BlockRecipe>> blocks(layout.blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        blocks[b] = std::make_shared<BlockRecipe>();
        blocks[b]->name = "Block" + std::to_string(b);
        blocks[b]->origin = layout.blocks[b].centre;
        blocks[b]->occlusion.groundFade = 2.5f;
        blocks[b]->occlusion.groundStrength = 0.4f;
        blocks[b]->occlusion.betweenParts = false;
        if (layout.blocks[b].district == DistrictKind::Park) blocks[b]->parkLawn = layout.blocks[b].buildable;
    }
    // A block's buildings and trunks are colliders of one object, which stands at the world's
    // origin so each box is placed at exactly the point it is worked out at.
    std::vector<GameObject*> solids(blocks.size(), nullptr);
    int lot = 0;
    for (const LotLayout& entry : layout.lots) {
        const auto block = static_cast<std::size_t>(entry.block);
        BlockRecipe::Lot& drawn = blocks[block]->lots.emplace_back();
        drawn.tree = entry.tree;
        drawn.base = entry.centre - glm::vec3(0, entry.size.y * 0.5f, 0);
        GameObject*& holder = solids[block];
        if (!holder) holder = &scene.CreateObject(blocks[block]->name + "Solids", &buildings.GetTransform());
        BoxCollider& box = holder->AddComponent<BoxCollider>();
        if (!entry.tree) {
            drawn.building = LotOf(entry, static_cast<unsigned>(lot) * 31u + 7u);
            // The collider stands where the building does, as tall as it is drawn.
            const float height = BuildingHeight(drawn.building);
            drawn.top = height;
            box.size = {entry.size.x, height, entry.size.z};
            box.center = drawn.base + glm::vec3(0, height * 0.5f, 0);
        } else {
            drawn.kind = lot % 3;
            box.size = {0.6f, 4.0f, 0.6f};
            box.center = drawn.base + glm::vec3(0, 2.0f, 0);
        }
        ++lot;
    }
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::string& name = blocks[b]->name;
        const glm::vec3 at = layout.blocks[b].centre;
        ModelObject(scene, name, buildings.GetTransform(), at,
                    BlockModel(blocks[b], name, BlockRecipe::Buildings));
        ModelObject(scene, name + "Crowns", world.forestGroup->GetTransform(), at,
                    BlockModel(blocks[b], name + "-crowns", BlockRecipe::Forest));
        ModelObject(scene, name + "Snow", world.snowGroup->GetTransform(), at,
                    BlockModel(blocks[b], name + "-snow", BlockRecipe::Snow));
    }
    return world;
}

} // namespace citybus
