#include "scenes/BusModel.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace citybus {

namespace {
GameObject& Part(Scene& scene, const char* name, Transform& parent, const glm::vec3& local,
                 const glm::vec3& size, PrimitiveType mesh, std::shared_ptr<Material> material) {
    GameObject& part = scene.CreateObject(name, &parent);
    part.GetTransform().SetLocalPosition(local);
    part.GetTransform().SetLocalScale(size);
    auto& renderer = part.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    renderer.material = std::move(material);
    return part;
}
} // namespace

BusModelParts BuildBusModel(Scene& scene, Transform& parent, const glm::vec3& color, int index) {
    MaterialLibrary& library = MaterialLibrary::Of(scene.GetApp());
    auto paint = library.Define("bus-paint-" + std::to_string(index), "white", glm::vec4(color, 1.0f));
    auto glass = library.Define("bus-glass", "white", glm::vec4(0.12f, 0.16f, 0.22f, 1.0f));
    auto rubber = library.Define("tyre", "white", glm::vec4(0.08f, 0.08f, 0.08f, 1.0f));
    auto trim = library.Define("bus-trim", "white", glm::vec4(0.85f, 0.85f, 0.8f, 1.0f));

    BusModelParts parts;
    const float floor = kWheelRadius + 0.05f;
    parts.body = &Part(scene, "Body", parent, {0, floor + kBusHeight * 0.5f - 0.3f, 0},
                       {kBusWidth, kBusHeight - 0.6f, kBusLength}, PrimitiveType::Box, paint);
    Part(scene, "Windows", parent, {0, floor + 1.75f, 0.2f}, {kBusWidth + 0.04f, 1.0f, kBusLength - 1.6f},
         PrimitiveType::Box, glass);
    Part(scene, "Windscreen", parent, {0, floor + 1.6f, kBusLength * 0.5f + 0.01f},
         {kBusWidth - 0.3f, 1.3f, 0.05f}, PrimitiveType::Box, glass);
    Part(scene, "Roof", parent, {0, floor + kBusHeight - 0.55f, 0},
         {kBusWidth - 0.2f, 0.12f, kBusLength - 0.6f}, PrimitiveType::Box, trim);
    Part(scene, "Bumper", parent, {0, floor + 0.1f, kBusLength * 0.5f + 0.05f}, {kBusWidth, 0.3f, 0.15f},
         PrimitiveType::Box, trim);

    // The door leaf hangs from a hinge so the door graph can swing it open.
    GameObject& hinge = scene.CreateObject("Door", &parent);
    hinge.GetTransform().SetLocalPosition({kBusWidth * 0.5f + 0.03f, floor + 1.1f, kBusLength * 0.5f - 0.9f});
    Part(scene, "Leaf", hinge.GetTransform(), {0, 0, -0.6f}, {0.05f, 2.1f, 1.2f}, PrimitiveType::Box, glass);
    parts.door = &hinge;

    const float axleFront = kBusLength * 0.5f - 2.6f;
    const float axleRear = -kBusLength * 0.5f + 3.0f;
    const glm::vec3 spots[4] = {{-kBusWidth * 0.5f + 0.2f, kWheelRadius, axleFront},
                                {kBusWidth * 0.5f - 0.2f, kWheelRadius, axleFront},
                                {-kBusWidth * 0.5f + 0.2f, kWheelRadius, axleRear},
                                {kBusWidth * 0.5f - 0.2f, kWheelRadius, axleRear}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int w = 0; w < 4; ++w) {
        GameObject& wheel = scene.CreateObject(names[w], &parent);
        wheel.GetTransform().SetLocalPosition(spots[w]);
        // A cylinder stands along Y: lay it on its side so it rolls about X.
        GameObject& tyre =
            Part(scene, "Tyre", wheel.GetTransform(), {0, 0, 0},
                 {kWheelRadius * 2.0f, 0.15f, kWheelRadius * 2.0f}, PrimitiveType::Cylinder, rubber);
        tyre.GetTransform().SetLocalEulerAngles({0, 0, 90});
        parts.wheels[static_cast<std::size_t>(w)] = &wheel;
    }
    return parts;
}

} // namespace citybus
