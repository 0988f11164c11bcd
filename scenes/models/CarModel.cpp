/*
 * Turns a few side profiles into the models of traffic cars. BuildCarModels picks a profile, works
 * out wheel places and collider size at once, and leaves the meshes to recipes that run later and
 * may run again. Shell and details share one profile and one set of coordinates, z forward and y
 * up from the ground, so they line up when drawn at the same place.
 */
#include "scenes/models/CarModel.h"

#include "platform/mesh/Polygon.h"
#include "scenes/models/ModelKit.h"
#include "scenes/models/Palette.h"

#include <algorithm>

namespace citybus {

namespace {

constexpr float kWheelRadius = 0.33f;

// The far shell picks top[0], top[2] and top[3] by index, and the details use glass[0], glass[1]
// and both ends of `top`, so the order and number of points matter.
struct CarShape {
    const char* name;
    float length, width, axle;    ///< m; axles at ±axle
    std::vector<glm::vec2> top;   ///< side view (z, y) from the front bumper's top over the roof to the rear
    std::vector<glm::vec2> glass; ///< side view of the glazing
    // Because 0 stands for none, a pillar cannot be placed at exactly z = 0.
    float pillarZ;                ///< z of the B pillar; 0 for none
};

CarShape ShapeOf(CarKind kind) {
    switch (kind) {
    case CarKind::Hatchback:
        return {
            "hatchback",
            3.9f,
            1.74f,
            1.25f,
            {{1.95f, 0.74f}, {1.22f, 0.94f}, {0.42f, 1.44f}, {-1.45f, 1.5f}, {-1.9f, 1.0f}, {-1.95f, 0.76f}},
            {{1.22f, 0.95f}, {0.46f, 1.4f}, {-1.42f, 1.42f}, {-1.88f, 1.02f}},
            -0.45f};
    case CarKind::Saloon:
        return {"saloon",
                4.6f,
                1.8f,
                1.42f,
                {{2.3f, 0.8f}, {1.35f, 0.96f}, {0.55f, 1.4f}, {-0.9f, 1.44f}, {-1.62f, 0.98f}, {-2.3f, 0.9f}},
                {{1.35f, 0.97f}, {0.58f, 1.36f}, {-0.9f, 1.38f}, {-1.6f, 0.99f}},
                -0.15f};
    case CarKind::Van:
    default:
        return {"van",
                5.0f,
                1.95f,
                1.6f,
                {{2.5f, 0.86f}, {2.06f, 1.1f}, {1.5f, 1.94f}, {1.2f, 2.1f}, {-2.5f, 2.1f}},
                {{2.05f, 1.12f}, {1.5f, 1.88f}, {0.7f, 1.88f}, {0.7f, 1.12f}},
                0.0f};
    }
}

// Walks the body's edge once: along the floor from rear to front, up and over each wheel arch,
// then back along the top to the rear. The rear axle must come first, or the outline would cross
// itself.
std::vector<glm::vec2> Outline(const CarShape& c, int archSteps) {
    std::vector<glm::vec2> out;
    const float floor = 0.2f, half = c.length * 0.5f; // well below the hubs, so the bevel fits the arch
    out.push_back({-half, floor});
    for (float axle : {-c.axle, c.axle}) {
        if (archSteps <= 0) break;
        out.push_back({axle - 0.42f, floor});
        // Going from 180 to 0 degrees climbs from an arch's rear edge to its front one. The
        // hatchback's front arch runs from z 0.83 over (1.25, 0.75) to 1.67, 0.09 m clear of the
        // tyre.
        for (const glm::vec2& p : Arc({axle, kWheelRadius}, 0.42f, 180.0f, 0.0f, archSteps))
            out.push_back(p);
        out.push_back({axle + 0.42f, floor});
    }
    out.push_back({half, floor});
    for (const glm::vec2& p : c.top)
        out.push_back(p);
    return out;
}

std::shared_ptr<const Mesh> Shell(const CarShape& c, int detail) {
    MeshBuilder b;
    const glm::vec3 white(1.0f);
    if (detail < 2) {
        PaintSideExtrusion(b, white, Outline(c, detail == 0 ? 4 : 2), c.width, detail == 0 ? 0.07f : 0.0f);
        // Stands 0.01 m further out than the side glass made in Details, so it shows as a painted
        // bar across the window.
        if (detail == 0 && c.pillarZ != 0.0f)
            PaintBox(b, white, {0, 1.2f, c.pillarZ}, {c.width + 0.05f, 0.5f, 0.12f});
    } else {
        PaintSideExtrusion(b, white,
                           {{-c.length * 0.5f, 0.3f}, {c.length * 0.5f, 0.3f}, c.top[0], c.top[2], c.top[3]},
                           c.width);
    }
    OcclusionSettings occlusion;
    occlusion.groundFade = 0.9f;
    occlusion.betweenParts = false;
    return Share(b, std::string(c.name) + "-shell" + std::to_string(detail), &occlusion);
}

std::shared_ptr<const Mesh> Details(const CarShape& c, int detail) {
    MeshBuilder b;
    const float half = c.length * 0.5f, side = c.width * 0.5f;
    const std::size_t first = b.VertexCount();
    // Just proud of the body, so the windscreen does not fight the paint under it.
    PaintSideExtrusion(b, palette::kGlass, InsetOutline(CleanOutline(c.glass), -0.025f), c.width + 0.03f);
    // Tints the vertices from `first` on, so it must run before lamps and trim are added. The
    // blend spans the windscreen's height, 0.95 to 1.4 m on the hatchback.
    b.GradeColors(first, palette::kGlass, palette::kGlassSheen, c.glass[0].y, c.glass[1].y);
    if (detail == 0) {
        const float front = c.top[0].x, rear = c.top.back().x;
        for (float sign : {-1.0f, 1.0f}) {
            PaintBox(b, palette::kHeadlight, {sign * (side - 0.3f), c.top[0].y - 0.1f, front},
                     {0.34f, 0.12f, 0.06f});
            PaintBox(b, palette::kTailLight, {sign * (side - 0.22f), c.top.back().y - 0.1f, rear},
                     {0.26f, 0.14f, 0.06f});
            PaintBox(b, palette::kTrim, {sign * (side + 0.06f), c.glass[0].y + 0.05f, c.glass[0].x - 0.2f},
                     {0.1f, 0.1f, 0.16f});
        }
        PaintBox(b, palette::kTrim, {0, 0.42f, half}, {c.width + 0.02f, 0.2f, 0.12f}, 0.04f);
        PaintBox(b, palette::kTrim, {0, 0.42f, -half}, {c.width + 0.02f, 0.2f, 0.12f}, 0.04f);
        PaintBox(b, palette::kTrim * 1.4f, {0, c.top[0].y - 0.14f, front + 0.01f},
                 {c.width * 0.4f, 0.1f, 0.04f});
        PaintBox(b, palette::kSignWhite, {0, 0.56f, -half - 0.02f}, {0.46f, 0.11f, 0.03f});
    }
    return Share(b, std::string(c.name) + "-details" + std::to_string(detail));
}

} // namespace

CarModels BuildCarModels(CarKind kind) {
    const CarShape c = ShapeOf(kind);
    CarModels out;
    // Made when first drawn: headless play never needs the meshes.
    out.shell = MakeModelOnDemand(std::string(c.name) + "-shell", [c] {
        // The recipe holds its own copy of `c`, since it runs after BuildCarModels has returned.
        return std::vector<Model::Lod>{{Shell(c, 0), 45.0f}, {Shell(c, 1), 140.0f}, {Shell(c, 2), 420.0f}};
    });
    out.details = MakeModelOnDemand(std::string(c.name) + "-details", [c] {
        return std::vector<Model::Lod>{{Details(c, 0), 45.0f}, {Details(c, 1), 220.0f}};
    });
    out.wheel = MakeModelOnDemand("car-wheel", [] {
        // Built round the origin with its axle along X, so it can spin in place before being moved
        // to a hub centre.
        auto wheel = [](int segments) {
            MeshBuilder b;
            PaintCylinder(b, palette::kTyre, glm::vec3(0.0f), kWheelRadius, 0.22f, 0, segments);
            PaintCylinder(b, palette::kHub, glm::vec3(0.0f), 0.19f, 0.24f, 0, segments);
            return Share(b, "car-wheel" + std::to_string(segments));
        };
        return std::vector<Model::Lod>{{wheel(12), 35.0f}, {wheel(6), 140.0f}};
    });
    // The tyre is 0.22 m wide, so its outer face ends 0.03 m inside the body's side; the
    // hatchback's hubs sit at x = ±0.73.
    const float x = c.width * 0.5f - 0.14f;
    out.wheels = {{-x, kWheelRadius, c.axle},
                  {x, kWheelRadius, c.axle},
                  {-x, kWheelRadius, -c.axle},
                  {x, kWheelRadius, -c.axle}};
    // The height is the profile's highest point above the ground, 1.5 m for the hatchback.
    float top = 0.0f;
    for (const glm::vec2& p : c.top)
        top = std::max(top, p.y);
    out.size = {c.width, top, c.length};
    return out;
}

} // namespace citybus
