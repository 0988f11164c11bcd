/*
 * Turns the scene into plain lists of cameras, instance batches and blob shadows, plus sky, light
 * and fog values. Collect rebuilds them in a fixed order: cameras come first, because the choice
 * of a model's level of detail and the depth sorting both measure from MainCamera. Renderers then
 * go into batches through BatchFor, batches left without instances are dropped, and SortForDepth
 * orders the rest. AppendSignature reads what the last Collect left, including its order. Batches
 * outlive a Collect, so their storage is reused when the same mesh and material turn up again.
 */
#include "platform/gl/SceneDrawList.h"

#include "platform/PoseHistory.h"
#include "platform/Scene.h"
#include "platform/gl/PrimitiveMesh.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <utility>

namespace citybus {

namespace {

/// How far away the far side of an instance's bounding ball is. Drawing the nearest far sides
/// first puts small near things before big ground pieces, so hidden pixels fail the depth test
/// before they are shaded.
float FarSide(const MeshInstance& instance, float radius, const glm::vec3& eye) {
    return glm::distance(glm::vec3(instance.model[3]), eye) + instance.BoundingRadius(radius);
}

constexpr float kBlobLift = 0.1f; ///< m

/// World to eye space for a camera at `pose`, as Camera::ViewMatrix.
glm::mat4 ViewMatrix(const Pose& pose) {
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation);
    // The camera looks along its own +Z, while OpenGL eye space looks along -Z, so z is flipped
    // after the inverse: a point 5 m ahead ends up at z = -5. The flip is a reflection, so it also
    // reverses the winding of triangles on screen.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

} // namespace

// The first three columns are the object's axes after scaling, so their lengths are the scale
// factors. The largest one keeps the ball around the whole shape: scales 1, 4 and 2 turn a radius
// of 1 m into 4 m.
float MeshInstance::BoundingRadius(float unscaledRadius) const {
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    return unscaledRadius * scale;
}

// Needs at least one instance in each batch, which Collect ensures by erasing empty ones first.
// Without a camera there is nothing to measure from and the order stays as it was.
void SceneDrawList::SortForDepth() {
    const SceneView* main = MainCamera();
    if (!main) return;
    std::vector<std::pair<float, MeshInstance>> keyed;
    std::vector<float> nearest(m_batches.size(), 0.0f);
    for (std::size_t b = 0; b < m_batches.size(); ++b) {
        DrawBatch& batch = m_batches[b];
        keyed.clear();
        // The key is worked out once per instance here rather than again in each comparison of the
        // sort.
        for (const MeshInstance& instance : batch.instances)
            keyed.emplace_back(FarSide(instance, batch.radius, main->position), instance);
        // Opaque near to far; blended far to near, so each blends over what is behind it.
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& c) {
            return batch.transparent ? a.first > c.first : a.first < c.first;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            batch.instances[i] = keyed[i].second;
        // The front instance is the nearest of an opaque batch but the farthest of a blended one.
        // Negating the latter lets one ascending sort serve both: blended batches at 50 and 20 get
        // -50 and -20, so the one at 50 is drawn first.
        nearest[b] = batch.transparent ? -keyed.front().first : keyed.front().first;
    }
    std::vector<std::size_t> order(m_batches.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Opaque batches go before blended ones whatever their distance. The sort is stable, so
    // batches at equal distance keep their order instead of swapping from frame to frame.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t c) {
        if (m_batches[a].transparent != m_batches[c].transparent) return !m_batches[a].transparent;
        return nearest[a] < nearest[c];
    });
    // Each index occurs once in `order`, so no batch is moved from twice.
    std::vector<DrawBatch> sorted;
    sorted.reserve(m_batches.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(m_batches[i]));
    m_batches = std::move(sorted);
}

// Finds the batch for this combination or appends a new one. The reference is good until the next
// call, which may grow m_batches and move its elements. A model is matched by its mesh pointer and
// the primitive type is then ignored.
DrawBatch& SceneDrawList::BatchFor(PrimitiveType mesh, const std::shared_ptr<const Mesh>& model,
                                   const std::string& texture, bool mirrored, bool transparent) {
    const auto matches = [&](const DrawBatch& batch) {
        return batch.model == model && (model || batch.mesh == mesh) && batch.mirrored == mirrored &&
               batch.transparent == transparent && batch.texture == texture;
    };
    // Neighbouring objects usually share a material.
    if (m_lastBatch < m_batches.size() && matches(m_batches[m_lastBatch])) return m_batches[m_lastBatch];
    auto it = std::find_if(m_batches.begin(), m_batches.end(), matches);
    if (it == m_batches.end()) {
        DrawBatch batch;
        batch.mesh = mesh;
        batch.texture = texture;
        batch.mirrored = mirrored;
        batch.transparent = transparent;
        batch.model = model;
        // A model's radius is not known here; Collect raises it from 0 after the call.
        batch.radius = model ? 0.0f : PrimitiveMesh::BoundingRadius(mesh);
        m_batches.push_back(std::move(batch));
        it = m_batches.end() - 1;
    }
    m_lastBatch = static_cast<std::size_t>(it - m_batches.begin());
    return *it;
}

// Rebuilds the whole list for a target of width by height pixels. Pointers from an earlier
// MainCamera call are no longer valid afterwards.
void SceneDrawList::Collect(Scene& scene, int width, int height) {
    m_cameras.clear();
    PoseHistory& poses = scene.GetSystem<PoseHistory>();
    // Clears the instances but keeps the batches, so that BatchFor can find them again and reuse
    // their memory.
    for (DrawBatch& batch : m_batches)
        batch.instances.clear();

    for (Camera* camera : scene.FindObjectsOfType<Camera>()) {
        if (!camera->IsEnabled()) continue;
        const glm::vec4 r = glm::clamp(camera->rect, glm::vec4(0.0f), glm::vec4(1.0f));
        SceneView view;
        // Adding 0.5 rounds to the nearest pixel: a quarter of 1282 is 320.5 and becomes 321.
        view.viewport = glm::ivec4(static_cast<int>(r.x * static_cast<float>(width) + 0.5f),
                                   static_cast<int>(r.y * static_cast<float>(height) + 0.5f),
                                   static_cast<int>(r.z * static_cast<float>(width) + 0.5f),
                                   static_cast<int>(r.w * static_cast<float>(height) + 0.5f));
        // A view that rounds to no pixels is left out.
        if (view.viewport.z <= 0 || view.viewport.w <= 0) continue;
        // Drawn where the camera is between the last two steps, like the bodies it follows.
        const Pose pose = poses.DrawnPose(camera->GetTransform());
        view.view = ViewMatrix(pose);
        view.projection = camera->ProjectionMatrix();
        view.background = camera->backgroundColor;
        view.position = pose.position;
        view.forward = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        view.depth = camera->depth;
        m_cameras.push_back(view);
    }
    // Cameras of equal depth keep the order in which they were found, which MainCamera relies on
    // to break ties.
    std::stable_sort(m_cameras.begin(), m_cameras.end(),
                     [](const SceneView& a, const SceneView& b) { return a.depth < b.depth; });

    // Shared empty values that can be passed by reference, so none is built anew per renderer.
    static const std::string kPlain;
    static const std::shared_ptr<const Mesh> kNoModel;
    for (MeshRenderer* renderer : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->IsEnabled()) continue;
        const Material* material = renderer->material.get();
        const glm::vec4 color = material ? material->color : glm::vec4(1.0f);
        const glm::mat4 model = poses.DrawnMatrix(renderer->GetTransform());
        // An odd number of negative axes mirrors the shape: scale (-1, 1, 1) does, while (-1, -1,
        // 1) is just a half turn.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        if (renderer->model) {
            // Models carry their colours per vertex: no texture, whatever the material names.
            const Model& built = renderer->model->Built();
            // The level is chosen by distance from the main camera alone, so the other views draw
            // the same one. Null means that the object is not drawn at all.
            const std::shared_ptr<const Mesh>* lod = LevelOfDetail(built, glm::vec3(model[3]));
            if (!lod) continue;
            DrawBatch& batch = BatchFor(renderer->mesh, *lod, kPlain, mirrored, color.a < 1.0f);
            // Batches are matched by mesh, not by model, so the largest radius seen has to serve
            // all instances in the batch.
            batch.radius = std::max(batch.radius, built.boundingRadius);
            batch.instances.push_back({model, color});
            continue;
        }
        DrawBatch& batch = BatchFor(renderer->mesh, kNoModel, material ? material->mainTexture : kPlain,
                                    mirrored, color.a < 1.0f);
        batch.instances.push_back({model, color});
    }
    // Drops batches that no renderer used this time, along with their hold on a mesh. SortForDepth
    // reads the front instance of each batch and would fail on an empty one.
    std::erase_if(m_batches, [](const DrawBatch& batch) { return batch.instances.empty(); });
    m_blobs.clear();
    for (BlobShadow* blob : scene.FindObjectsOfType<BlobShadow>()) {
        if (!blob->IsEnabled()) continue;
        const glm::mat4 drawn = poses.DrawnMatrix(blob->GetTransform());
        // Flat on the ground under the origin, turned about the vertical only, just above the kerbs and
        // road tops the origin may sit below.
        glm::vec3 forward(drawn[2].x, 0.0f, drawn[2].z);
        // An object whose Z axis points straight up or down leaves nothing after flattening, and
        // normalising that would divide by zero; world +Z stands in.
        forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
        // A quarter turn of forward in the ground plane: (0, 0, 1) gives (1, 0, 0). Both are unit
        // length, so the blob's size is in metres whatever the object's scale.
        const glm::vec3 right(forward.z, 0.0f, -forward.x);
        glm::mat4 model(1.0f);
        model[0] = glm::vec4(right * blob->size.x, 0.0f);
        model[2] = glm::vec4(forward * blob->size.y, 0.0f);
        model[3] = glm::vec4(glm::vec3(drawn[3]) + glm::vec3(0.0f, kBlobLift, 0.0f), 1.0f);
        m_blobs.push_back({model, glm::vec4(0.0f, 0.0f, 0.0f, blob->opacity)});
    }
    // Opaque first; blended batches go over them.
    std::stable_partition(m_batches.begin(), m_batches.end(),
                          [](const DrawBatch& b) { return !b.transparent; });
    SortForDepth();
    // Erasing and sorting have changed the indices. Zero is merely a first guess, which BatchFor
    // checks before using.
    m_lastBatch = 0;

    const RenderSettings* settings = scene.FindSystem<RenderSettings>();
    // Must live to the end of the function, as `settings` may point to it.
    const RenderSettings defaults(scene);
    if (!settings) settings = &defaults;
    skyTexture = settings->skybox ? settings->skybox->mainTexture : std::string();
    skyTint = settings->skybox ? settings->skybox->color : glm::vec4(1.0f);
    ambient = settings->ambientLight;
    fog = settings->fog;
    fogColor = settings->fogColor;
    fogStart = settings->fogStartDistance;
    fogEnd = settings->fogEndDistance;
}

// Takes the first level whose limit reaches the object, so `lods` must run from near to far: with
// limits 30 and 80, 50 m gets the second and 100 m gets null. A chosen level that cannot be drawn
// gives null too, not the next level. The pointer leads into `model`, so it must not outlive it.
// Without a camera the distance counts as 0.
const std::shared_ptr<const Mesh>* SceneDrawList::LevelOfDetail(const Model& model,
                                                                const glm::vec3& origin) const {
    const SceneView* main = MainCamera();
    const float distance = main ? glm::distance(main->position, origin) : 0.0f;
    for (const Model::Lod& lod : model.lods)
        if (distance <= lod.maxDistance) return lod.mesh && lod.mesh->Drawable() ? &lod.mesh : nullptr;
    return nullptr;
}

const SceneView* SceneDrawList::MainCamera() const {
    const SceneView* main = nullptr;
    // Compares areas in pixels: 1280 by 720 beats an inset of 320 by 180. The >= lets a later view
    // win a tie, and later means equal or greater depth.
    for (const SceneView& view : m_cameras)
        if (!main || view.viewport.z * view.viewport.w >= main->viewport.z * main->viewport.w) main = &view;
    return main;
}

void SceneDrawList::AppendSignature(FrameSignature& out) const {
    // Views are appended as raw bytes. Padding would hold arbitrary values and make equal frames
    // look different.
    static_assert(sizeof(SceneView) == 2 * sizeof(glm::mat4) + sizeof(glm::ivec4) + sizeof(glm::vec4) +
                                           2 * sizeof(glm::vec3) + sizeof(float),
                  "SceneView must have no padding");
    for (const SceneView& view : m_cameras)
        out.Append(view);
    // The transparent flag is left out because it follows from the colour alpha in the instances,
    // and the radius because it affects just the order, which the instance bytes already show. A
    // model's mesh goes in by address, not by content.
    for (const DrawBatch& batch : m_batches) {
        out.Append(batch.mesh);
        out.Append(batch.model.get());
        out.Append(batch.texture);
        out.Append(batch.mirrored);
        out.AppendBytes(batch.instances.data(), batch.instances.size() * sizeof(MeshInstance));
    }
    out.AppendBytes(m_blobs.data(), m_blobs.size() * sizeof(MeshInstance));
    out.Append(skyTexture);
    out.Append(skyTint);
    out.Append(ambient);
    out.Append(fog);
    out.Append(fogColor);
    out.Append(fogStart);
    out.Append(fogEnd);
}

} // namespace citybus
