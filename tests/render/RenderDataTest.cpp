#include "platform/Input.h"
#include "platform/gl/FrameSignature.h"
#include "platform/gl/PrimitiveMesh.h"
#include "platform/gl/ProceduralTexture.h"
#include "platform/gl/SceneDrawList.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/TestApp.h"

#include <glm/geometric.hpp>
#include <map>

namespace citybus::test {
namespace {

TEST(PrimitiveMeshTest, EveryTriangleWindsAroundItsOutwardNormal) {
    // The renderer culls by winding: one face wound the other way would vanish on screen.
    for (PrimitiveType type : {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Plane,
                               PrimitiveType::Quad, PrimitiveType::Sphere}) {
        SCOPED_TRACE(static_cast<int>(type));
        const PrimitiveMesh mesh = PrimitiveMesh::Build(type);
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        int triangles = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
            const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
            const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-6f) continue; // the sphere's poles
            ++triangles;
            EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
        }
        EXPECT_GT(triangles, 0);
        for (const MeshVertex& v : mesh.vertices)
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
}

TEST(ProceduralTextureTest, EveryCatalogueNameHasPixels) {
    for (std::string_view name : TextureCatalog::Names()) {
        const ProceduralTexture texture = ProceduralTexture::Make(name);
        EXPECT_GT(texture.width, 0) << name;
        EXPECT_EQ(texture.rgba.size(), static_cast<std::size_t>(texture.width * texture.height * 4)) << name;
    }
    EXPECT_EQ(ProceduralTexture::Make("no-such-texture").width, 0);
}

class SceneDrawListTest : public TestApp {};

TEST_F(SceneDrawListTest, GathersEnabledRenderersInBatchesAndCamerasInDepthOrder) {
    Build([](Scene& s) { BuildRenderFixture(s, 12); });
    AddMesh(scene(), "Mirrored", PrimitiveType::Box, {0, 1, 0}, {-1, 1, 1}, nullptr);
    scene().FindByPath("Box0")->SetActive(false);
    scene().FindByPath("Box1")->GetComponent<MeshRenderer>()->SetEnabled(false);
    std::swap(scene().FindByPath("Main Camera")->GetComponent<Camera>()->depth,
              scene().FindByPath("Minimap Camera")->GetComponent<Camera>()->depth);

    SceneDrawList list;
    list.Collect(scene(), 1280, 720);
    std::size_t boxes = 0;
    for (const DrawBatch& batch : list.Batches())
        if (batch.mesh == PrimitiveType::Box && !batch.mirrored) boxes += batch.instances.size();
    EXPECT_EQ(boxes, 1u + 12u - 2u); // the street and the boxes still shown
    // One batch per mesh and texture, colour being per instance: ground, street, building walls,
    // plain red and blue together, and the mirrored box apart.
    EXPECT_EQ(list.Batches().size(), 5u);
    EXPECT_TRUE(std::any_of(list.Batches().begin(), list.Batches().end(),
                            [](const DrawBatch& b) { return b.mirrored; }));

    ASSERT_EQ(list.Cameras().size(), 2u);
    EXPECT_EQ(list.Cameras()[0].viewport, glm::ivec4(998, 22, 256, 216)); // the minimap now draws first
    EXPECT_EQ(list.MainCamera(), &list.Cameras()[1]);
    EXPECT_EQ(list.skyTexture, "sky-day");
}

TEST_F(SceneDrawListTest, ModelsDrawTheLevelOfDetailForTheirDistanceOneBatchPerMesh) {
    Build([](Scene& s) { BuildRenderFixture(s, 0); });
    const auto near = ColouredCubeMesh(glm::vec4(1.0f), glm::vec4(1.0f));
    const auto far = ColouredCubeMesh(glm::vec4(0.5f), glm::vec4(0.5f));
    auto model = std::make_shared<Model>();
    model->lods = {{near, 30.0f}, {far, 100.0f}};
    model->boundingRadius = 0.87f;
    const auto tint = MaterialLibrary::Of(app).Define("tint", "", {0.2f, 0.4f, 0.6f, 1.0f});
    // The main camera stands at (0, 7, -16).
    AddModel(scene(), "Near A", model, {0, 1, 0}, glm::vec3(2.0f), tint);
    AddModel(scene(), "Near B", model, {3, 1, 0}, glm::vec3(1.0f), tint);
    AddModel(scene(), "Far", model, {0, 1, 60}, glm::vec3(1.0f), tint);
    AddModel(scene(), "Gone", model, {0, 1, 200}, glm::vec3(1.0f), tint);
    AddModel(scene(), "Textured", model, {0, 1, 2}, glm::vec3(1.0f),
             MaterialLibrary::Of(app).Define("walls", std::string(TextureCatalog::kBuilding)));

    SceneDrawList list;
    list.Collect(scene(), 1280, 720);
    std::map<const Mesh*, const DrawBatch*> byMesh;
    for (const DrawBatch& batch : list.Batches())
        if (batch.IsModel()) {
            EXPECT_TRUE(byMesh.emplace(batch.model.get(), &batch).second) << "a mesh split over batches";
            EXPECT_TRUE(batch.texture.empty()) << "models carry their colour per vertex";
            EXPECT_FLOAT_EQ(batch.radius, 0.87f);
        }
    ASSERT_EQ(byMesh.size(), 2u);
    ASSERT_TRUE(byMesh.count(near.get()) && byMesh.count(far.get()));
    EXPECT_EQ(byMesh[near.get()]->instances.size(), 3u);
    EXPECT_EQ(byMesh[far.get()]->instances.size(), 1u);
    EXPECT_EQ(byMesh[far.get()]->instances[0].color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    // The ball for culling grows with the object's scale.
    float largest = 0.0f;
    for (const MeshInstance& instance : byMesh[near.get()]->instances)
        largest = std::max(largest, instance.BoundingRadius(byMesh[near.get()]->radius));
    EXPECT_FLOAT_EQ(largest, 2.0f * 0.87f);
}

TEST(FrameSignatureTest, TellsAFrameFromTheOneBeforeItWrittenInPlace) {
    // One buffer holds both frames: a frame that only shortens, lengthens or changes a byte of the
    // last one must still count as changed, and an equal one as still.
    struct Case {
        const char* name;
        std::string before, after;
        bool changed;
    };
    const Case cases[] = {
        {"same", "abcdef", "abcdef", false},      {"last byte", "abcdef", "abcdeg", true},
        {"first byte", "abcdef", "xbcdef", true}, {"shorter", "abcdef", "abcde", true},
        {"longer", "abcdef", "abcdefg", true},    {"both empty", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameSignature signature;
        signature.Begin();
        signature.AppendBytes(c.before.data(), c.before.size());
        signature.End();
        // Written in two pieces, as frames are, so a change inside a later piece shows.
        signature.Begin();
        signature.AppendBytes(c.after.data(), c.after.size() / 2);
        signature.AppendBytes(c.after.data() + c.after.size() / 2, c.after.size() - c.after.size() / 2);
        EXPECT_EQ(signature.End(), c.changed);
        // The frame after an equal one is still: the buffer now holds the new frame, whole.
        signature.Begin();
        signature.AppendBytes(c.after.data(), c.after.size());
        EXPECT_FALSE(signature.End());
    }
}

TEST(InputTest, AKeyTappedBetweenFramesStillGoesDownForOneFrame) {
    Input input;
    input.SetKey(Key::Horn, true);
    input.SetKey(Key::Horn, false);
    input.LatchEdges();
    EXPECT_TRUE(input.GetKeyDown(Key::Horn));
    EXPECT_FALSE(input.GetKey(Key::Horn));
    input.ClearEdges();
    input.LatchEdges();
    EXPECT_FALSE(input.GetKeyDown(Key::Horn));
    // Held across frames: down once, held throughout.
    input.SetKey(Key::Up, true);
    input.LatchEdges();
    EXPECT_TRUE(input.GetKeyDown(Key::Up));
    input.ClearEdges();
    input.SetKey(Key::Up, true);
    input.LatchEdges();
    EXPECT_FALSE(input.GetKeyDown(Key::Up));
    EXPECT_TRUE(input.GetKey(Key::Up));
}

} // namespace
} // namespace citybus::test
