// What the driving view asks of the renderer: the autopilot plays a whole route headless, and
// every half second the main view's visible triangles and draw calls are counted as the 3D pass
// would draw them (after culling and level of detail). Prints the median and the busiest view.
#include "app/Autopilot.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/gl/PrimitiveMesh.h"
#include "platform/gl/SceneDrawList.h"
#include "platform/gl/VisibleInstances.h"
#include "scenes/GameContent.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace citybus;

namespace {

struct ViewCost {
    std::size_t triangles = 0, drawCalls = 0;
    std::vector<std::pair<std::size_t, std::string>> heaviest; ///< triangles and mesh, biggest first
};

ViewCost Measure(Scene& scene) {
    SceneDrawList list;
    list.Collect(scene, 1280, 720);
    const SceneView* main = list.MainCamera();
    if (!main) return {};
    VisibleInstances visible;
    std::vector<MeshInstance> staging;
    // As the 3D pass culls: past the end of the fog nothing is drawn.
    visible.Gather(list, main->projection * main->view, false, staging, main->position,
                   list.fog ? list.fogEnd : 0.0f);
    static std::map<PrimitiveType, std::size_t> primitive;
    ViewCost cost;
    for (std::size_t i = 0; i < list.Batches().size(); ++i) {
        const DrawBatch& batch = list.Batches()[i];
        const std::size_t count = visible.Ranges()[i].count;
        if (count == 0) continue;
        std::size_t each = 0;
        if (batch.IsModel()) {
            // A mesh whose arrays the renderer makes on upload is made here too, once.
            static std::map<const Mesh*, std::size_t> made;
            auto found = made.find(batch.model.get());
            if (found == made.end())
                found = made.emplace(batch.model.get(), batch.model->WithArrays().indices.size() / 3).first;
            each = found->second;
        } else {
            auto found = primitive.find(batch.mesh);
            if (found == primitive.end())
                found =
                    primitive.emplace(batch.mesh, PrimitiveMesh::Build(batch.mesh).indices.size() / 3).first;
            each = found->second;
        }
        cost.triangles += each * count;
        ++cost.drawCalls;
        cost.heaviest.push_back(
            {each * count, (batch.IsModel() ? batch.model->name : std::string("primitive")) + " x" +
                               std::to_string(count)});
    }
    std::sort(cost.heaviest.rbegin(), cost.heaviest.rend());
    cost.heaviest.resize(std::min<std::size_t>(cost.heaviest.size(), 40));
    return cost;
}

} // namespace

int main(int argc, char** argv) {
    int country = argc > 1 ? std::atoi(argv[1]) : 1;
    int route = argc > 2 ? std::atoi(argv[2]) : 1;
    std::string error;
    const auto content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    if (!content) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    Application app(ApplicationOptions{1, false, false});
    RegisterGameScenes(app.GetSceneManager(), *content);
    app.LoadScene("MainMenu");
    Autopilot pilot(app, *content, Autopilot::Plan{0, country, route, 1});
    std::vector<ViewCost> costs;
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 60 * 900 && !pilot.Finished(); ++i) {
        pilot.BeforeFrame();
        app.Step(kFrame);
        if (i % 30 == 0 && app.GetScene().GetName() == "GamePlay") costs.push_back(Measure(app.GetScene()));
    }
    if (costs.empty()) return 1;
    std::vector<ViewCost> sorted = costs;
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.triangles < b.triangles; });
    const ViewCost& median = sorted[sorted.size() / 2];
    const ViewCost& busiest = sorted.back();
    std::size_t calls = 0;
    for (const ViewCost& c : costs)
        calls = std::max(calls, c.drawCalls);
    std::printf("views %zu: median %zu triangles, %zu draw calls; busiest %zu triangles, %zu draw calls; "
                "most draw calls %zu\n",
                costs.size(), median.triangles, median.drawCalls, busiest.triangles, busiest.drawCalls,
                calls);
    for (const auto& [triangles, name] : busiest.heaviest)
        std::printf("  %7zu  %s\n", triangles, name.c_str());
    return 0;
}
