/*
 * Builds the small street props as models out of painted boxes, cylinders and lathed shapes.
 * BuildStreetFurniture wraps each prop in a recipe that One hands to MakeModelOnDemand; the
 * recipes run later and therefore hold their own copies of the theme and the tree kind. The Append
 * functions paint into a builder of the caller's choice, and the recipes reuse them, so a merged
 * prop and a single one share a shape. Boxes are given by middle and full size.
 */
#include "scenes/models/StreetFurniture.h"

#include "platform/mesh/Lathe.h"
#include "scenes/models/ModelKit.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

namespace citybus {

namespace {

/// A piece that `paint` draws at its origin, made when first drawn: headless play never needs it.
std::shared_ptr<const Model> One(const std::string& name, float far,
                                 std::function<void(MeshBuilder&)> paint) {
    // `paint` and `name` are held by value because the recipe outlives this call. The model has
    // one level of detail, with `far` as its limit.
    return MakeModelOnDemand(name, [name, far, paint = std::move(paint)] {
        MeshBuilder b;
        paint(b);
        OcclusionSettings occlusion;
        occlusion.groundFade = 0.8f;
        return std::vector<Model::Lod>{{Share(b, name, &occlusion), far}};
    });
}

} // namespace

void AppendLamp(MeshBuilder& b) {
    PaintBox(b, palette::kPole, {0, 3.1f, 0}, {0.14f, 6.2f, 0.14f});
    PaintBox(b, palette::kPole, {0.8f, 6.15f, 0}, {1.7f, 0.1f, 0.1f});
    PaintBox(b, palette::kPole, {1.55f, 6.08f, 0}, {0.62f, 0.14f, 0.3f});
    PaintBox(b, palette::kLampGlow, {1.55f, 5.99f, 0}, {0.5f, 0.05f, 0.22f});
}

void AppendTrafficLight(MeshBuilder& b) {
    PaintBox(b, palette::kPole, {0, 1.6f, 0}, {0.14f, 3.2f, 0.14f});
    PaintBox(b, palette::kTrim, {0, 3.55f, 0.05f}, {0.34f, 0.95f, 0.26f});
    const glm::vec3 lamps[3] = {palette::kTailLight, palette::kIndicator, {0.15f, 0.8f, 0.35f}};
    // Only the green lamp keeps its full colour, the other two are dimmed to 55 %. They sit at y
    // 3.85, 3.56 and 3.27, and their fronts at z 0.21 stand 3 cm out of the housing, which ends at
    // 0.18.
    for (int i = 0; i < 3; ++i)
        PaintBox(b, lamps[i] * (i == 2 ? 1.0f : 0.55f), {0, 3.85f - 0.29f * i, 0.19f}, {0.2f, 0.2f, 0.04f});
}

void AppendTree(MeshBuilder& b, const palette::Theme& theme, int kind, bool trunk, bool crown, bool simple) {
    // `kind` must not be negative: the remainder would be too, and would index before the first
    // leaf colour.
    const glm::vec3 leaves = theme.leaves[kind % 3];
    if (trunk) PaintCylinder(b, palette::kBark, {0, 1.4f, 0}, 0.18f, 2.8f, 1, 5);
    if (!crown) return;
    Lathe lathe;
    lathe.segments = simple ? 4 : 7;
    lathe.smoothAround = false;
    lathe.startAngle = 20.0f * kind;
    if (kind == 1 || theme.snow) {
        // A fir: two stacked cones, a cap of snow on each in winter.
        for (int tier = simple ? 1 : 0; tier < 2; ++tier) {
            // In full, the cones span 2.2 to 4.8 m and 3.9 to 6.2 m, overlapping so that no gap
            // shows. The simple fir enters the loop at tier 1, runs once and draws one cone over
            // the same 2.2 to 6.2 m.
            const float base = simple ? 2.2f : 2.2f + 1.7f * tier, r = simple ? 1.8f : 1.9f - 0.55f * tier;
            const float top = simple ? 6.2f : base + 2.6f - 0.3f * tier;
            // Set again for each tier, as a snow cap leaves the builder in the snow colour.
            b.SetColor(leaves);
            lathe.profile = {{r, base}, {0.0f, top}};
            AddLathe(b, lathe);
            if (theme.snow && !simple) {
                b.SetColor(theme.roofSnow);
                // At 45 % of its height the cone has narrowed to 0.55 r, so a cap of 0.58 r lies
                // just outside it; on the lower tier that is 1.10 m against 1.05 m at y 3.37.
                const float capBase = base + (top - base) * 0.45f;
                lathe.profile = {{r * 0.58f, capBase}, {0.0f, top + 0.05f}};
                AddLathe(b, lathe);
            }
        }
        return;
    }
    // A broadleaf: a faceted ball.
    b.SetColor(leaves);
    // The scale widens the rings but lifts only the top: kind 2 reaches radius 2.4 m and height
    // 6.96 m instead of 2.0 and 5.8, while its underside stays at 2.3 m, below the trunk's top at
    // 2.8.
    const float s = kind == 2 ? 1.2f : 1.0f;
    if (simple)
        lathe.profile = {{0.0f, 2.3f}, {2.0f * s, 4.0f}, {0.0f, 5.8f * s}};
    else
        lathe.profile = {
            {0.0f, 2.3f}, {1.4f * s, 2.9f}, {2.0f * s, 4.0f}, {1.6f * s, 5.1f}, {0.0f, 5.8f * s}};
    AddLathe(b, lathe);
}

StreetFurniture BuildStreetFurniture(const palette::Theme& theme) {
    StreetFurniture out;
    out.lamp = One("street-lamp", 200.0f, AppendLamp);
    out.trafficLight = One("traffic-light", 200.0f, AppendTrafficLight);

    // Shelter: a back wall of glass in a frame, a roof, a bench inside, an advert panel at one end.
    out.shelter = One("bus-shelter", 250.0f, [theme](MeshBuilder& b) {
        PaintBox(b, palette::kPole, {0.6f, 1.25f, -2.45f}, {0.1f, 2.5f, 0.1f});
        PaintBox(b, palette::kPole, {0.6f, 1.25f, 2.45f}, {0.1f, 2.5f, 0.1f});
        PaintBox(b, palette::kPole, {-0.6f, 1.25f, -2.45f}, {0.1f, 2.5f, 0.1f});
        PaintBox(b, palette::kPole, {-0.6f, 1.25f, 2.45f}, {0.1f, 2.5f, 0.1f});
        PaintBox(b, palette::kGlassSheen, {-0.6f, 1.3f, 0}, {0.04f, 2.0f, 4.8f});
        PaintBox(b, palette::kSignBlue, {0, 2.6f, 0}, {1.6f, 0.14f, 5.3f});
        if (theme.snow) PaintBox(b, theme.roofSnow, {0, 2.71f, 0}, {1.5f, 0.08f, 5.2f});
        PaintBox(b, palette::kSignWhite, {0.05f, 1.3f, -2.45f}, {1.05f, 1.7f, 0.06f});
        PaintBox(b, palette::kIndicator, {0.05f, 1.3f, -2.41f}, {0.9f, 1.5f, 0.02f});
        PaintBox(b, palette::kWood, {-0.3f, 0.48f, 0.3f}, {0.45f, 0.07f, 2.6f});
        PaintBox(b, palette::kPole, {-0.3f, 0.22f, 0.3f}, {0.08f, 0.44f, 2.4f});
    });

    out.stopSign = One("stop-sign", 250.0f, [](MeshBuilder& b) {
        PaintBox(b, palette::kPole, {0, 1.3f, 0}, {0.09f, 2.6f, 0.09f});
        // The plates share nearly the same middle and thicken from 0.06 to 0.08 to 0.1 m along X,
        // so each stands 1 cm out of the one before on both faces.
        PaintBox(b, palette::kSignBlue, {0, 2.55f, 0}, {0.06f, 0.6f, 0.6f}, 0.02f);
        PaintBox(b, palette::kSignWhite, {0, 2.55f, 0}, {0.08f, 0.36f, 0.36f});
        PaintBox(b, palette::kSignBlue, {0, 2.57f, 0}, {0.1f, 0.16f, 0.06f});
        PaintBox(b, palette::kSignBlue, {0, 2.5f, 0}, {0.1f, 0.06f, 0.2f});
    });

    out.bench = One("bench", 120.0f, [](MeshBuilder& b) {
        PaintBox(b, palette::kWood, {0, 0.45f, 0}, {0.45f, 0.07f, 1.8f});
        PaintBox(b, palette::kWood, {-0.2f, 0.75f, 0}, {0.06f, 0.35f, 1.8f});
        for (float z : {-0.75f, 0.75f})
            PaintBox(b, palette::kPole, {-0.05f, 0.22f, z}, {0.4f, 0.44f, 0.07f});
    });

    // Toll booth: white cabin, glazed on three sides, a flat roof with a red band.
    out.tollBooth = One("toll-booth", 300.0f, [](MeshBuilder& b) {
        PaintBox(b, {0.92f, 0.92f, 0.9f}, {0, 1.3f, 0}, {1.6f, 2.6f, 2.4f}, 0.05f);
        // Each glass box is wider than the cabin along one axis only, so its panes stand 2.5 cm
        // out of the two walls there and the rest is hidden inside.
        PaintBox(b, palette::kGlass, {0, 1.7f, 0}, {1.65f, 0.9f, 2.0f});
        PaintBox(b, palette::kGlass, {0, 1.7f, 0}, {1.3f, 0.9f, 2.45f});
        PaintBox(b, palette::kBarrierRed, {0, 2.7f, 0}, {1.8f, 0.2f, 2.6f});
    });

    // Canopy: a deep roof on four posts spanning the lane and the booth, a sign band along its front.
    out.tollCanopy = One("toll-canopy", 400.0f, [theme](MeshBuilder& b) {
        // The posts stand evenly about x = −0.6, which is why the roof and bands are centred
        // there; their tops at 5.2 m meet the roof's underside.
        for (float x : {-4.6f, 3.4f})
            for (float z : {-2.2f, 2.2f})
                PaintBox(b, palette::kMetal, {x, 2.6f, z}, {0.3f, 5.2f, 0.3f});
        PaintBox(b, {0.93f, 0.93f, 0.92f}, {-0.6f, 5.45f, 0}, {9.2f, 0.5f, 6.0f});
        PaintBox(b, palette::kSignBlue, {-0.6f, 5.45f, 3.02f}, {8.8f, 0.34f, 0.06f});
        PaintBox(b, palette::kSignBlue, {-0.6f, 5.45f, -3.02f}, {8.8f, 0.34f, 0.06f});
        PaintBox(b, {0.15f, 0.8f, 0.35f}, {0.0f, 5.45f, -3.06f}, {0.5f, 0.26f, 0.04f});
        if (theme.snow) PaintBox(b, theme.roofSnow, {-0.6f, 5.74f, 0}, {9.0f, 0.1f, 5.8f});
    });

    // Barrier arm: red and white bands from the pivot out along +X, a counterweight behind.
    out.barrierArm = One("barrier-arm", 300.0f, [](MeshBuilder& b) {
        // Band i covers x from 0.9 i to 0.9 (i + 1), so six reach 5.4 m. The arm is centred on y =
        // 0 and z = 0, so turning the model about its origin swings it on the pivot.
        for (int band = 0; band < 6; ++band)
            PaintBox(b, band % 2 == 0 ? palette::kBarrierRed : palette::kSignWhite,
                     {0.45f + 0.9f * band, 0, 0}, {0.9f, 0.14f, 0.1f});
        PaintBox(b, palette::kPole, {-0.25f, 0, 0}, {0.5f, 0.3f, 0.3f});
    });

    // Fence: posts and two rails; a low wall under it.
    out.fence = One("fence", 300.0f, [](MeshBuilder& b) {
        // Wall and rails run the full ±5 m, so sections set 10 m apart join up; the posts start at
        // y 0.5, on top of the wall.
        PaintBox(b, palette::kKerb, {0, 0.25f, 0}, {10.0f, 0.5f, 0.3f});
        for (int post = 0; post < 3; ++post)
            PaintBox(b, palette::kPole, {-4.8f + 4.8f * post, 1.0f, 0}, {0.12f, 1.0f, 0.12f});
        PaintBox(b, palette::kPole, {0, 1.05f, 0}, {10.0f, 0.06f, 0.06f});
        PaintBox(b, palette::kPole, {0, 1.42f, 0}, {10.0f, 0.06f, 0.06f});
    });

    for (int kind = 0; kind < 3; ++kind)
        out.trees.push_back(One("tree" + std::to_string(kind), 350.0f,
                                [theme, kind](MeshBuilder& b) { AppendTree(b, theme, kind, true, true); }));
    return out;
}

// Takes the members as they are: on a StreetFurniture that was never filled, the nine fixed
// entries hold null and no trees follow.
std::vector<std::pair<std::string, std::shared_ptr<const Model>>> StreetFurniture::All() const {
    std::vector<std::pair<std::string, std::shared_ptr<const Model>>> out = {{"lamp", lamp},
                                                                             {"traffic light", trafficLight},
                                                                             {"shelter", shelter},
                                                                             {"stop sign", stopSign},
                                                                             {"bench", bench},
                                                                             {"toll booth", tollBooth},
                                                                             {"toll canopy", tollCanopy},
                                                                             {"barrier arm", barrierArm},
                                                                             {"fence", fence}};
    for (std::size_t i = 0; i < trees.size(); ++i)
        out.push_back({"tree " + std::to_string(i), trees[i]});
    return out;
}

} // namespace citybus
