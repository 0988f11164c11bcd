#include "platform/mesh/MeshCheck.h"
#include "scenes/models/BusDesigns.h"
#include "scenes/models/CarModel.h"
#include "scenes/models/PersonModel.h"
#include "scenes/models/StreetFurniture.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>
#include <set>

namespace citybus {
namespace {

void ExpectSolid(const std::shared_ptr<const Model>& model, const std::string& what) {
    ASSERT_TRUE(model) << what;
    ASSERT_FALSE(model->lods.empty()) << what;
    float last = 0.0f;
    for (const Model::Lod& lod : model->lods) {
        const MeshReport report = CheckMesh(*lod.mesh);
        EXPECT_TRUE(report.Solid()) << what << " / " << lod.mesh->name << ": " << report.Describe();
        EXPECT_GT(lod.maxDistance, last) << what << ": levels of detail run near to far";
        last = lod.maxDistance;
    }
    EXPECT_GT(model->boundingRadius, 0.0f) << what;
}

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
        for (const ModelVertex& v : bus.cabin->lods[0].mesh->vertices) {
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
        const Mesh& a = *yellow[i].body->lods[0].mesh;
        const Mesh& b = *blue[i].body->lods[0].mesh;
        ASSERT_EQ(a.vertices.size(), b.vertices.size()) << "the livery changes colour only";
        shapes.push_back(Signature(a));
    }
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t j = i + 1; j < shapes.size(); ++j) {
            const glm::vec3 d = glm::abs(shapes[i].extent - shapes[j].extent);
            const float volume =
                std::abs(shapes[i].volume - shapes[j].volume) / std::max(shapes[i].volume, shapes[j].volume);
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

TEST(ModelBuilders, StreetFurnitureIsSolid) {
    for (const auto& [name, model] : BuildStreetFurniture(palette::kForest).All())
        ExpectSolid(model, name);
    for (const auto& [name, model] : BuildStreetFurniture(palette::kSnow).All())
        ExpectSolid(model, name + " (snow)");
}

} // namespace
} // namespace citybus
