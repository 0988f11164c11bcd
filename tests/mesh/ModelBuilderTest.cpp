/*
 * Builds the game's models and checks their geometry as numbers, without drawing anything.
 * CheckMesh turns a mesh into a report; closed models must be solid, ground pieces must be sound
 * sheets, and further tests compare shapes, areas, heights and roof snow. Some models are
 * deferred: Built gives their levels of detail, and WithArrays makes the vertices that the stored
 * mesh does not hold. Helpers that take a model therefore differ in whether they go through these
 * calls or read the mesh directly.
 */
#include "platform/mesh/MeshBuilder.h"
#include "platform/mesh/MeshCheck.h"
#include "scenes/models/BuildingModel.h"
#include "scenes/models/BusDesigns.h"
#include "scenes/models/CarModel.h"
#include "scenes/models/DepotModel.h"
#include "scenes/models/DotMatrixText.h"
#include "scenes/models/ModelKit.h"
#include "scenes/models/PersonModel.h"
#include "scenes/models/RoadModel.h"
#include "scenes/models/StreetFurniture.h"

#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <set>

namespace citybus {
namespace {

// Checks each level of detail of a closed model. It goes through Built and WithArrays, so deferred
// models can be passed. The ASSERT lines end this helper alone, and the calling test carries on
// with its next part.
void ExpectSolid(const std::shared_ptr<const Model>& model, const std::string& what) {
    ASSERT_TRUE(model) << what;
    const Model& built = model->Built();
    ASSERT_FALSE(built.lods.empty()) << what;
    float last = 0.0f;
    for (const Model::Lod& lod : built.lods) {
        last = std::max(last, 0.0f);
        // Being empty is accepted for the first level alone; a later level without triangles goes
        // on to CheckMesh. The skipped level's distance still counts, so the next one has to reach
        // further.
        if (!lod.mesh->Drawable() && &lod == &built.lods.front()) {
            last = lod.maxDistance; // an empty first level hides the model up close
            continue;
        }
        const MeshReport report = CheckMesh(lod.mesh->WithArrays());
        EXPECT_TRUE(report.Solid()) << what << " / " << lod.mesh->name << ": " << report.Describe();
        EXPECT_GT(lod.maxDistance, last) << what << ": levels of detail run near to far";
        last = lod.maxDistance;
    }
    EXPECT_GT(built.boundingRadius, 0.0f) << what;
}

// Builds designs 0 to 4 in order, so the same index in two results with different liveries is the
// same design.
std::vector<BusModels> CatalogueBuses(const glm::vec3& livery) {
    std::vector<BusModels> out;
    for (std::size_t i = 0; i < 5; ++i)
        out.push_back(BuildBusModels(CatalogueBusDesign(i, livery, 6.0f)));
    return out;
}

TEST(ModelBuilders, EveryBusPartIsSolidAndTheCabinFitsInside) {
    for (const BusModels& bus : CatalogueBuses({0.9f, 0.7f, 0.1f})) {
        const std::string name = bus.design.name;
        ExpectSolid(bus.body, name);
        ExpectSolid(bus.cabin, name + " cabin");
        ExpectSolid(bus.frontDoorLeaf, name + " door");
        ExpectSolid(bus.wheel, name + " wheel");
        EXPECT_GE(bus.passengerSeats.size(), 6u) << name << ": a seat for every boarding passenger";
        EXPECT_NEAR(bus.frontEnd - bus.rearEnd, bus.design.length, 1e-3f) << name;
        // The cabin may touch the body's outer box but not pass it: half the width to either side
        // of x = 0, and the full height. An ASSERT here ends the whole test at the first bad
        // vertex, which avoids a message for each of the others.
        for (const ModelVertex& v : bus.cabin->Built().lods[0].mesh->WithArrays().vertices) {
            ASSERT_LE(std::abs(v.position.x), bus.design.width * 0.5f) << name << " cabin pokes out";
            ASSERT_LE(v.position.y, bus.design.height) << name << " cabin pokes out";
        }
    }
}

/// What a silhouette measures, colour left out: the box it fills and the room it encloses.
struct ShapeSignature {
    glm::vec3 extent{0.0f};
    float volume = 0.0f;
};

// The corners start far outside any model, so the first vertex sets both. A mesh without vertices
// would give a meaningless negative extent, so pass one that has some.
ShapeSignature Signature(const Mesh& mesh) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const ModelVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {hi - lo, CheckMesh(mesh).signedVolume};
}

TEST(ModelBuilders, TheFiveBusesDifferInShapeNotOnlyInColour) {
    const auto yellow = CatalogueBuses({0.9f, 0.7f, 0.1f});
    const auto blue = CatalogueBuses({0.1f, 0.3f, 0.9f});
    std::vector<ShapeSignature> shapes;
    for (std::size_t i = 0; i < yellow.size(); ++i) {
        // Level 1 is used because a bus can have an empty first level, which would leave nothing
        // to measure.
        const Mesh a = yellow[i].body->Built().lods[1].mesh->WithArrays();
        const Mesh b = blue[i].body->Built().lods[1].mesh->WithArrays();
        ASSERT_EQ(a.vertices.size(), b.vertices.size()) << "the livery changes colour only";
        shapes.push_back(Signature(a));
    }
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t j = i + 1; j < shapes.size(); ++j) {
            // One clear difference is enough for a pair: width, height, length or enclosed volume.
            // Volume is relative to the larger of the two, so 50 against 46 differs by 0.08 and
            // passes, while 50 against 48 gives 0.04 and needs one of the other three.
            const glm::vec3 d = glm::abs(shapes[i].extent - shapes[j].extent);
            const float volume =
                std::abs(shapes[i].volume - shapes[j].volume) / std::max(shapes[i].volume, shapes[j].volume);
            // The inner loop starts at i + 1, so the five buses give ten pairs and no bus is
            // compared with itself.
            EXPECT_TRUE(d.x > 0.15f || d.y > 0.2f || d.z > 0.5f || volume > 0.06f)
                << yellow[i].design.name << " and " << yellow[j].design.name << " share a silhouette";
        }
    std::set<std::string> names;
    for (const BusModels& bus : yellow)
        names.insert(bus.design.name);
    EXPECT_EQ(names.size(), 5u);
}

TEST(ModelBuilders, PeopleAndCarsAreSolid) {
    for (int i = 0; i < 6; ++i) {
        const PersonModels person = BuildPersonModels(CrowdStyle(i), "person" + std::to_string(i));
        for (const auto& part : {person.body, person.armLeft, person.legLeft})
            ExpectSolid(part, "person " + std::to_string(i));
        // Compares the joints where arm and leg attach, which catches a swap that the solidity of
        // the parts would not show.
        EXPECT_GT(person.shoulderLeft.y, person.hipLeft.y);
    }
    const PersonModels driver = BuildPersonModels(DriverStyle(), "driver");
    ExpectSolid(driver.body, "driver");
    for (CarKind kind : {CarKind::Hatchback, CarKind::Saloon, CarKind::Van}) {
        const CarModels car = BuildCarModels(kind);
        ExpectSolid(car.shell, car.shell->name);
        ExpectSolid(car.details, car.details->name);
        ExpectSolid(car.wheel, "car wheel");
        EXPECT_EQ(car.wheels.size(), 4u);
    }
}

/// Whether two meshes hold the same arrays, to the bit.
bool SameArrays(const Mesh& a, const Mesh& b) {
    // The sizes are compared before the bytes, so memcmp does not read past the shorter array.
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different.
    return a.name == b.name && a.indices == b.indices && a.vertices.size() == b.vertices.size() &&
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(ModelVertex)) == 0;
}

// A model made on demand keeps only its bound: its meshes hold no arrays and make them when asked,
// the same to the bit every time and as built directly (a renderer made to upload one again must
// draw the same picture), every vertex within the bound.
TEST(ModelBuilders, ModelsMadeOnDemandKeepNoArraysAndMakeTheSameOnesAgain) {
    const BusModels bus = BuildBusModels(CatalogueBusDesign(3, {0.9f, 0.7f, 0.1f}, 6.0f));
    const CarModels car = BuildCarModels(CarKind::Saloon);
    const PersonModels person = BuildPersonModels(CrowdStyle(2), "person2");
    const StreetFurniture furniture = BuildStreetFurniture(palette::kSnow);
    // Street and lettering are kept as functions, so that the deferred model and the direct one
    // come from the same recipe with the same arguments.
    const auto street = [] { return StreetModel(180.0f, 12.0f, 4.0f); };
    const auto lettering = [] { return DotMatrixTextModel("CITY RUNNER", 1.5f, 0.2f); };
    const struct {
        const char* what;
        std::shared_ptr<const Model> model;
        std::shared_ptr<const Model> direct; ///< the same built straight away, when there is a way to
    } cases[] = {
        {"bus body", bus.body, nullptr},
        {"bus cabin", bus.cabin, nullptr},
        {"bus door", bus.frontDoorLeaf, nullptr},
        {"bus wheel", bus.wheel, nullptr},
        {"car shell", car.shell, nullptr},
        {"car details", car.details, nullptr},
        {"car wheel", car.wheel, nullptr},
        {"person", person.body, nullptr},
        {"person's leg", person.legLeft, nullptr},
        {"shelter", furniture.shelter, nullptr},
        {"tree", furniture.trees.back(), nullptr},
        {"street", DeferModel("street", street), street()},
        {"lettering", DeferModel("destination", lettering), lettering()},
    };
    for (const auto& c : cases) {
        const Model& built = c.model->Built();
        // Collects the largest distance of a vertex from the model's origin over all levels. The
        // bounding radius has to equal it, so a bound that is too large fails as well as one that
        // is too small.
        float reach = 0.0f;
        std::size_t made = 0;
        for (std::size_t l = 0; l < built.lods.size(); ++l) {
            const Mesh& mesh = *built.lods[l].mesh;
            if (!mesh.Drawable()) continue; // a bus's empty first level: nothing to make
            // The stored mesh has to stay empty even though it is drawable; the arrays exist just
            // in the copies WithArrays returns.
            EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty()) << c.what << " / " << mesh.name;
            EXPECT_TRUE(mesh.keepUploaded) << c.what << " / " << mesh.name << ": shared, kept up once made";
            const Mesh first = mesh.WithArrays();
            ASSERT_FALSE(first.indices.empty()) << c.what << " / " << mesh.name;
            // The second call comes after the first has returned its arrays, so this compares two
            // separate makings.
            EXPECT_TRUE(SameArrays(first, mesh.WithArrays()))
                << c.what << " / " << mesh.name << ": made anew";
            if (c.direct) {
                // Levels are matched by index, so the direct model must have the same levels as
                // the deferred one.
                EXPECT_TRUE(SameArrays(first, *c.direct->lods[l].mesh)) << c.what << ": not as built";
            }
            for (const ModelVertex& v : first.vertices)
                reach = std::max(reach, glm::length(v.position));
            // Counts the levels really checked, so a model whose levels were all skipped cannot
            // pass unnoticed.
            ++made;
        }
        EXPECT_GT(made, 0u) << c.what;
        EXPECT_FLOAT_EQ(built.boundingRadius, reach) << c.what;
    }
    // A model held elsewhere too (a shelf's) is handed on as it is: its meshes stay its own.
    const auto held = street();
    const auto passed = DeferModel("street", [held] { return held; });
    // Compares pointers, not contents: the deferred model must hand on the very same mesh object,
    // and the line after it checks that the holder's arrays were not emptied on the way.
    EXPECT_TRUE(passed->Built().lods.front().mesh == held->lods.front().mesh);
    EXPECT_FALSE(held->lods.front().mesh->indices.empty());
}

TEST(ModelBuilders, StreetFurnitureIsSolid) {
    for (const auto& [name, model] : BuildStreetFurniture(palette::kForest).All())
        ExpectSolid(model, name);
    // The snow palette is built separately, since the palette is an input to the furniture and
    // solidity under one says nothing about the other.
    for (const auto& [name, model] : BuildStreetFurniture(palette::kSnow).All())
        ExpectSolid(model, name + " (snow)");
}

} // namespace
} // namespace citybus

namespace citybus {
namespace {

// Road pieces are sheets on the ground with solid kerbs, pavements and furniture standing on
// them: every face of the sheet looks up, nothing is degenerate, normals and colours are sound.
void ExpectGroundPiece(const std::shared_ptr<const Model>& model, const std::string& what) {
    // Reads the mesh as it stands, without Built or WithArrays, so it suits models built directly
    // and not deferred ones. It does not ask for Solid or GroundSheet, because a piece that mixes
    // flat sheets with standing parts is neither as a whole.
    ASSERT_TRUE(model) << what;
    for (const Model::Lod& lod : model->lods) {
        const MeshReport report = CheckMesh(*lod.mesh);
        EXPECT_EQ(report.degenerate, 0u) << what << ": " << report.Describe();
        EXPECT_EQ(report.badNormals, 0u) << what << ": " << report.Describe();
        EXPECT_EQ(report.badColors, 0u) << what << ": " << report.Describe();
    }
}

TEST(ModelBuilders, RoadPiecesAreSoundGroundSheets) {
    ExpectGroundPiece(StreetModel(180.0f, 12.0f, 4.0f), "street");
    ExpectGroundPiece(JunctionModel(12.0f, 4.0f), "junction");
    ExpectGroundPiece(DepotYardModel(), "depot yard");
    // Bay and verge are held to the stricter GroundSheet check, unlike the mixed pieces above.
    const MeshReport bay = CheckMesh(*BusBayModel(16.0f)->lods[0].mesh);
    EXPECT_TRUE(bay.GroundSheet()) << bay.Describe();
    const MeshReport verge = CheckMesh(*VergeModel(100.0f, 80.0f, palette::kSnow.verge)->lods[0].mesh);
    EXPECT_TRUE(verge.GroundSheet()) << verge.Describe();
}

// The verge leaves out what the streets cover and nothing else: its area is the sheet's less the
// covers' union, no piece lies under a cover, and every piece faces up.
TEST(ModelBuilders, VergeLeavesOutWhatTheStreetsCover) {
    // The expected areas count overlaps once. The crossing removes 800 and 1000 and gives back the
    // shared 10 × 10, leaving 6300. The cover past the edge reaches from x = 40 to 90, but the
    // sheet ends at 50, so 10 × 80 is lost. The small cover inside the large one takes away
    // nothing more than its 1600.
    const struct {
        const char* what;
        std::vector<GroundCover> covered;
        float area; ///< m² left of a 100 × 80 m sheet
    } cases[] = {
        {"whole", {}, 8000.0f},
        {"one street", {{{-5, -40}, {5, 40}}}, 7200.0f},
        {"a crossing", {{{-5, -40}, {5, 40}}, {{-50, -5}, {50, 5}}}, 8000.0f - 800.0f - 1000.0f + 100.0f},
        {"past the edge", {{{40, -100}, {90, 100}}}, 7200.0f},
        {"inside another", {{{-20, -20}, {20, 20}}, {{-5, -5}, {5, 5}}}, 8000.0f - 1600.0f},
    };
    for (const auto& c : cases) {
        const auto model = VergeModel(100.0f, 80.0f, palette::kForest.verge, c.covered);
        const Mesh& mesh = *model->lods[0].mesh;
        const MeshReport report = CheckMesh(mesh);
        EXPECT_TRUE(report.GroundSheet()) << c.what << ": " << report.Describe();
        // Adds up the triangles as seen from above, each as half the cross product of two edges in
        // x and z. The corners (0, 0), (2, 0) and (0, 2) give 2. The absolute value makes the sum
        // independent of winding, which GroundSheet judges separately.
        float area = 0.0f;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
            const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
            const glm::vec3 d = mesh.vertices[mesh.indices[i + 2]].position;
            area += 0.5f * std::abs((b.x - a.x) * (d.z - a.z) - (d.x - a.x) * (b.z - a.z));
            // The middle of each triangle must not lie strictly inside a cover, so pieces that
            // share an edge with one are allowed. A cover's y holds the sheet's z. A triangle that
            // merely reaches under a cover could pass here, but it would raise the area checked
            // below.
            const glm::vec3 middle = (a + b + d) / 3.0f;
            for (const GroundCover& cover : c.covered)
                EXPECT_FALSE(middle.x > cover.min.x && middle.x < cover.max.x && middle.z > cover.min.y &&
                             middle.z < cover.max.y)
                    << c.what << ": a piece under a cover at " << middle.x << ", " << middle.z;
        }
        EXPECT_NEAR(area, c.area, 0.5f) << c.what;
    }
}

// Display lettering is a sheet of lit runs facing its own +Y, fitted to the display however long
// the name; accented and unknown letters still take their place.
TEST(ModelBuilders, DestinationLetteringFitsItsDisplay) {
    // In the second name the two escaped bytes are the UTF-8 form of ã. The escape ends at the
    // "o", which is not a hex digit; a letter from a to f in that place would be read as part of
    // it.
    const struct {
        const char* text;
        std::size_t minTriangles;
    } cases[] = {{"CITY RUNNER", 40}, {"S\xc3\xa3o Paulo", 40}, {"Palmerston North", 60}, {"?", 0}};
    for (const auto& c : cases) {
        const auto model = DotMatrixTextModel(c.text, 1.5f, 0.2f);
        const Mesh& mesh = *model->lods[0].mesh;
        // A minimum of 0 stands for a text that lights nothing: the mesh must be empty, and the
        // sheet checks are skipped.
        if (c.minTriangles == 0) {
            EXPECT_TRUE(mesh.indices.empty()) << c.text;
            continue;
        }
        const MeshReport report = CheckMesh(mesh);
        EXPECT_TRUE(report.GroundSheet()) << c.text << ": " << report.Describe();
        EXPECT_GE(report.triangles, c.minTriangles) << c.text;
        for (const ModelVertex& v : mesh.vertices) {
            // Half of the 1.5 by 0.2 display on each side of the centre, with a small allowance
            // for rounding. The lettering lies in x and z, since it faces +Y.
            ASSERT_LE(std::abs(v.position.x), 0.75f + 1e-4f) << c.text;
            ASSERT_LE(std::abs(v.position.z), 0.1f + 1e-4f) << c.text;
        }
    }
}

TEST(ModelBuilders, EveryDistrictBuildsSolidBuildingsAtBothDetails) {
    for (District district : {District::Centre, District::Shops, District::Houses})
        for (int detail = 0; detail < 2; ++detail)
            for (unsigned seed = 1; seed < 6; ++seed) {
                // Walls and roof snow go into separate builders, so each can be checked as a
                // closed mesh by itself.
                MeshBuilder body, snow;
                BuildingLot lot;
                lot.district = district;
                lot.seed = seed;
                // The seed varies the lot too: widths run from 20 to 36 and the yaw turns by a
                // quarter for each seed, so solidity is tried on different footprints and not just
                // with different details.
                lot.width = 16.0f + 4.0f * static_cast<float>(seed);
                lot.yaw = 90.0f * static_cast<float>(seed);
                const float height = AppendBuilding(body, &snow, lot, detail);
                EXPECT_GT(height, 4.0f);
                const MeshReport built = CheckMesh(body.Take("building"));
                EXPECT_TRUE(built.Solid())
                    << static_cast<int>(district) << "/" << detail << "/" << seed << ": " << built.Describe();
                const MeshReport roof = CheckMesh(snow.Take("snow"));
                EXPECT_TRUE(roof.Solid()) << "roof snow: " << roof.Describe();
            }
    const MeshReport depot = CheckMesh(*DepotBuildingsModel()->lods[0].mesh);
    EXPECT_TRUE(depot.Solid()) << depot.Describe();
}

// The world's building colliders are sized before any mesh is made, and a winter block's roofs are
// laid without building the walls under them.
TEST(ModelBuilders, ABuildingsHeightAndRoofSnowComeWithoutBuildingIt) {
    for (District district : {District::Centre, District::Shops, District::Houses, District::Industry})
        for (float suggested : {6.0f, 18.0f, 40.0f})
            for (unsigned seed = 1; seed < 8; ++seed) {
                BuildingLot lot;
                lot.district = district;
                // Spreads the small loop numbers into seeds 38, 69 and so on up to 224.
                lot.seed = seed * 31u + 7u;
                lot.height = suggested;
                lot.width = 8.0f + 5.0f * static_cast<float>(seed);
                // Depth shrinks as width grows, from 13 by 40 to 43 by 16, so both deep and wide
                // lots are covered.
                lot.depth = 44.0f - 4.0f * static_cast<float>(seed);
                lot.yaw = 90.0f * static_cast<float>(seed % 4);
                MeshBuilder alone;
                // The roof is laid once without a building and then compared with the snow from
                // both levels of detail, so the two levels must also agree with each other.
                AppendRoofSnow(alone, lot);
                const Mesh roof = alone.Take("roof");
                for (int detail : {0, 1}) {
                    MeshBuilder body, snow;
                    // Compared exactly, although these are floats: a collider sized from
                    // BuildingHeight has to match the building made later. A change to how
                    // AppendBuilding finds its height therefore has to reach BuildingHeight too.
                    EXPECT_EQ(BuildingHeight(lot), AppendBuilding(body, &snow, lot, detail))
                        << static_cast<int>(district) << "/" << suggested << "/" << seed << "/" << detail;
                    const Mesh laid = snow.Take("laid");
                    // An ASSERT, because the loop below indexes both arrays with one counter and
                    // would run past the end if the sizes differed.
                    ASSERT_EQ(laid.vertices.size(), roof.vertices.size());
                    for (std::size_t v = 0; v < roof.vertices.size(); ++v)
                        EXPECT_EQ(laid.vertices[v].position, roof.vertices[v].position);
                    EXPECT_EQ(laid.indices, roof.indices);
                }
            }
}

TEST(ModelBuilders, NeighbouringBuildingsDiffer) {
    std::set<std::size_t> shapes;
    for (unsigned seed = 0; seed < 6; ++seed) {
        MeshBuilder body;
        BuildingLot lot;
        lot.seed = seed * 31u + 7u;
        // With nullptr for the snow, just the building is made. The rest of the lot keeps its
        // defaults, so differences between the meshes come from the seed alone.
        AppendBuilding(body, nullptr, lot, 0);
        const Mesh mesh = body.Take("b");
        std::size_t colours = 0;
        // Folds red and green of every vertex into one number. Multiplying by 31 at each step
        // makes the order count, and unsigned overflow simply wraps around. The vertex count is
        // mixed in below, so buildings with equal colours but different details usually differ as
        // well.
        for (const ModelVertex& v : mesh.vertices)
            colours = colours * 31u + static_cast<std::size_t>(v.Color().r * 255.0f) * 7u +
                      static_cast<std::size_t>(v.Color().g * 255.0f);
        shapes.insert(colours ^ mesh.vertices.size());
    }
    // Five distinct results out of six leave room for one pair of seeds to look alike.
    EXPECT_GE(shapes.size(), 5u) << "seeds pick colours and details";
}

} // namespace
} // namespace citybus
