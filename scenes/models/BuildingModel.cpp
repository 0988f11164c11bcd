/*
 * Builds four kinds of building out of painted boxes, extrusions and cylinders, chosen by the
 * lot's district, and lays matching snow on their roofs. Each model is made in the lot's own
 * frame: centred on x and z, standing on y = 0, with the street front at +Z. A pushed transform
 * then puts it in the world. Small height helpers are shared by the body, the snow and the height
 * query, so all three agree without passing geometry around. Every variation comes from the lot's
 * seed, so the same lot comes out the same each time. Detail 0 adds the full trim; any other value
 * builds a plainer shape with the same reported height.
 */
#include "scenes/models/BuildingModel.h"

#include "platform/mesh/Extrusion.h"
#include "scenes/models/ModelKit.h"
#include "scenes/models/Palette.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace citybus {

namespace {

// The picks from these colour tables pass the table's length as a plain number (5 here, 8 for the
// walls, 3 for the house roofs), so adding or removing an entry means changing that number too.
constexpr glm::vec3 kTowerSkins[] = {{0.55f, 0.63f, 0.72f},
                                     {0.74f, 0.74f, 0.72f},
                                     {0.42f, 0.52f, 0.6f},
                                     {0.82f, 0.78f, 0.7f},
                                     {0.6f, 0.66f, 0.64f}};
constexpr glm::vec3 kWalls[] = {{0.68f, 0.38f, 0.3f}, {0.9f, 0.84f, 0.7f},  {0.82f, 0.55f, 0.38f},
                                {0.62f, 0.72f, 0.8f}, {0.7f, 0.78f, 0.62f}, {0.74f, 0.72f, 0.7f},
                                {0.92f, 0.9f, 0.86f}, {0.86f, 0.7f, 0.5f}};
constexpr glm::vec3 kAwnings[] = {{0.78f, 0.18f, 0.16f},
                                  {0.16f, 0.46f, 0.3f},
                                  {0.2f, 0.36f, 0.7f},
                                  {0.9f, 0.62f, 0.14f},
                                  {0.5f, 0.24f, 0.5f}};
constexpr glm::vec3 kCladding[] = {{0.56f, 0.61f, 0.66f},
                                   {0.78f, 0.75f, 0.66f},
                                   {0.52f, 0.6f, 0.54f},
                                   {0.66f, 0.46f, 0.36f},
                                   {0.84f, 0.84f, 0.82f}};
constexpr glm::vec3 kRoofs[] = {{0.62f, 0.27f, 0.2f}, {0.34f, 0.36f, 0.4f}, {0.5f, 0.33f, 0.22f}};

// A repeatable choice from 0 to count - 1. The multiplication scatters the seed and wraps on
// overflow; the salt picks which bits are read, so one seed gives separate choices for colour,
// mast and so on. Seed 1, salt 3, count 5 gives 331804470 % 5 = 0, the first entry. Seed 0 gives 0
// for every salt, and count must not be 0.
unsigned Pick(unsigned seed, unsigned salt, unsigned count) {
    return ((seed * 2654435761u) >> (salt % 24)) % count;
}

void Glass(MeshBuilder& b, const glm::vec3& centre, const glm::vec3& size) {
    // Remembers where the pane's vertices begin, so that the grading from bottom to top touches
    // this pane and nothing painted before it.
    const std::size_t first = b.VertexCount();
    PaintBox(b, palette::kGlass, centre, size);
    b.GradeColors(first, palette::kGlass, palette::kGlassSheen, centre.y - size.y * 0.5f,
                  centre.y + size.y * 0.5f);
}

// The heights each kind builds to, worked out without building it: the colliders are sized by them.
float TowerWalls(const BuildingLot& lot) { return std::max(30.0f, lot.height * 1.35f); }
// The 0.8 m is the roof slab. The metal box and the mast above it are left out of the height.
float TowerTop(const BuildingLot& lot) { return TowerWalls(lot) + 0.8f; }
float ShopsWalls(const BuildingLot& lot) { return std::clamp(lot.height, 10.0f, 24.0f); }
float ShopsTop(const BuildingLot& lot) { return ShopsWalls(lot) + 0.5f; }

// One of three wall heights: 5.5, 6.25 or 7 m.
float HouseWalls(unsigned seed) { return 5.5f + 1.5f * static_cast<float>(Pick(seed, 4, 3)) * 0.5f; }
// The shorter side sets the rise: a house 9 m by 9 m gets 9 * 0.38 + 1 = 4.42 m.
float HouseRidge(float w, float d) { return std::min(w, d) * 0.38f + 1.0f; }

/// A lot of houses is a terrace of one to three along the street.
struct Terrace {
    int count;
    // Members are initialised in the order they are declared, and `each` is worked out from
    // `count` and `gap`, so both must stay ahead of it.
    float gap, each, depth;
    // A lot 26 m wide rounds 2.6 up to three houses; two 2 m gaps leave (26 - 4) / 3 = 7.33 m for
    // each.
    explicit Terrace(const BuildingLot& lot)
        : count(std::clamp(static_cast<int>(std::round(lot.width / 10.0f)), 1, 3)), gap(2.0f),
          each((lot.width - gap * static_cast<float>(count - 1)) / static_cast<float>(count)),
          depth(std::min(lot.depth * 0.6f, 9.0f)) {}
    // Multiplying by 7 leaves room for the at most three houses of a lot, so lots with consecutive
    // seeds don't share house seeds.
    unsigned Seed(const BuildingLot& lot, int i) const { return lot.seed * 7u + static_cast<unsigned>(i); }
    /// House `i`'s place in the lot, set back from the front.
    glm::mat4 Place(const BuildingLot& lot, int i) const {
        // Houses run from -X to +X. With three on 26 m, their centres are at -9.33, 0 and 9.33.
        const float x = -lot.width * 0.5f + each * 0.5f + (each + gap) * static_cast<float>(i);
        return glm::translate(glm::mat4(1.0f), {x, 0, lot.depth * 0.5f - depth * 0.5f - 1.0f});
    }
};

// The houses share one ridge rise but differ in wall height, so the tallest decides. Chimneys are
// not counted.
float HousesTop(const BuildingLot& lot) {
    const Terrace terrace(lot);
    float top = 0.0f;
    for (int i = 0; i < terrace.count; ++i)
        top = std::max(top, HouseWalls(terrace.Seed(lot, i)) + HouseRidge(terrace.each, terrace.depth));
    return top;
}

float WarehouseWalls(const BuildingLot& lot) { return std::clamp(lot.height, 7.0f, 14.0f); }
// True for about one lot in three. The walls, the snow and the height all ask this, so the roof
// shape can't differ between them.
bool WarehouseSawtooth(const BuildingLot& lot) { return Pick(lot.seed, 11, 3) == 0; }
/// m the roof rises over the walls: a row of saw-teeth, or a shallow pitch.
float WarehouseRise(const BuildingLot& lot) {
    // A pitched roof on a 40 m by 30 m lot rises 30 * 0.08 + 0.6 = 3 m.
    return WarehouseSawtooth(lot) ? 2.6f : std::min(lot.width, lot.depth) * 0.08f + 0.6f;
}

float Tower(MeshBuilder& b, const BuildingLot& lot, int detail) {
    const float w = lot.width, d = lot.depth, h = TowerWalls(lot);
    const glm::vec3 skin = kTowerSkins[Pick(lot.seed, 3, 5)];
    // The podium fills the lot, while the shaft stands 1 m in on each side.
    const float podium = 4.5f, tw = w - 2.0f, td = d - 2.0f;
    PaintBox(b, {0.64f, 0.62f, 0.6f}, {0, podium * 0.5f, 0}, {w, podium, d});
    // Centre and height are chosen so the shaft runs from the podium's top to h: for h = 30 it is
    // centred at 17.25 and 25.5 m tall.
    PaintBox(b, skin, {0, (h + podium) * 0.5f, 0}, {tw, h - podium, td});
    if (detail == 0) {
        Glass(b, {0, 2.0f, 0}, {w + 0.08f, 3.2f, d + 0.08f});
        // One box per floor glazes all four sides, standing 0.05 m proud of the wall so it isn't
        // hidden in it. For h = 30 the bands start at 5.7 and the seventh, last one ends at 29.5,
        // below the wall top.
        for (float y = podium + 1.2f; y + 2.0f < h - 0.6f; y += 3.6f)
            Glass(b, {0, y + 1.1f, 0}, {tw + 0.1f, 2.2f, td + 0.1f});
        const int fins = std::max(2, static_cast<int>(tw / 3.2f));
        // Starts at 1 and stops short of `fins`, so no fin lands on a corner: a 24 m shaft gets
        // six.
        for (int f = 1; f < fins; ++f) {
            const float x = -tw * 0.5f + tw * static_cast<float>(f) / fins;
            PaintBox(b, skin * 1.08f, {x, (h + podium) * 0.5f, td * 0.5f + 0.05f}, {0.3f, h - podium, 0.3f});
        }
        PaintBox(b, skin * 0.85f, {0, h + 0.4f, 0}, {tw + 0.3f, 0.8f, td + 0.3f});
        PaintBox(b, palette::kMetal, {tw * 0.2f, h + 1.6f, -td * 0.15f}, {tw * 0.3f, 1.6f, td * 0.3f});
        if (Pick(lot.seed, 9, 3) == 0)
            PaintCylinder(b, palette::kMetal, {-tw * 0.25f, h + 4.0f, td * 0.2f}, 0.15f, 6.0f, 1, 4);
    } else {
        // Bands at twice the floor spacing keep the striped look with about half the boxes.
        for (float y = podium + 4.0f; y + 2.0f < h; y += 7.2f)
            Glass(b, {0, y, 0}, {tw + 0.1f, 2.6f, td + 0.1f});
    }
    return TowerTop(lot);
}

float Shops(MeshBuilder& b, const BuildingLot& lot, int detail) {
    const float w = lot.width, d = lot.depth, h = ShopsWalls(lot);
    const glm::vec3 wall = kWalls[Pick(lot.seed, 5, 8)];
    PaintBox(b, wall, {0, h * 0.5f, 0}, {w, h, d});
    if (detail == 0) {
        // Shop front: glazing, an awning and a name board over it.
        const glm::vec3 awning = kAwnings[Pick(lot.seed, 7, 5)];
        Glass(b, {0, 1.8f, d * 0.5f}, {w * 0.86f, 2.9f, 0.12f});
        PaintBox(b, awning, {0, 3.55f, d * 0.5f + 0.6f}, {w * 0.86f, 0.16f, 1.2f});
        PaintBox(b, awning * 0.8f, {0, 4.1f, d * 0.5f + 0.05f}, {w * 0.5f, 0.7f, 0.12f});
        PaintBox(b, palette::kSignWhite, {0, 4.1f, d * 0.5f + 0.12f}, {w * 0.36f, 0.32f, 0.04f});
        // Upper floors: a band of windows round each, piers between the windows on the street side.
        for (float y = 5.2f; y + 1.6f < h - 0.6f; y += 3.2f)
            Glass(b, {0, y + 0.8f, 0}, {w + 0.06f, 1.6f, d + 0.06f});
        // Unlike the tower's fins, the piers include both ends: the outer ones are 0.6 m wide,
        // centred 0.3 m in, and so flush with the corners. They stand further out than the glass
        // and cut each band into windows.
        const int piers = std::max(2, static_cast<int>(w / 2.6f));
        for (int p = 0; p <= piers; ++p) {
            const float x = -w * 0.5f + 0.3f + (w - 0.6f) * static_cast<float>(p) / piers;
            PaintBox(b, wall * 0.94f, {x, (h + 5.0f) * 0.5f, d * 0.5f + 0.05f},
                     {0.6f, h - 5.0f - 0.5f, 0.12f});
        }
        PaintBox(b, wall * 0.8f, {0, h + 0.25f, 0}, {w + 0.3f, 0.5f, d + 0.3f});
        PaintBox(b, palette::kMetal, {w * 0.2f, h + 1.0f, -d * 0.2f}, {2.4f, 1.4f, 2.0f});
    } else {
        // The same rows as at detail 0, so the windows stay in place when the detail changes.
        for (float y = 5.2f; y + 1.6f < h - 0.6f; y += 3.2f)
            Glass(b, {0, y + 0.8f, 0}, {w + 0.06f, 1.6f, d + 0.06f});
    }
    return ShopsTop(lot);
}

// Builds one house about its own origin; the caller's transform puts it in the terrace.
void House(MeshBuilder& b, float w, float d, unsigned seed, int detail) {
    const float h = HouseWalls(seed);
    const glm::vec3 wall = kWalls[Pick(seed, 6, 8)];
    const glm::vec3 roof = kRoofs[Pick(seed, 8, 3)];
    PaintBox(b, wall, {0, h * 0.5f, 0}, {w, h, d});
    const float ridge = HouseRidge(w, d);
    // The gable across the front: a triangle in the side view pushed out along X.
    const std::vector<glm::vec2> gable = {
        {-d * 0.5f - 0.4f, h - 0.1f}, {d * 0.5f + 0.4f, h - 0.1f}, {0.0f, h + ridge}};
    // The profile is given as (z, y), so the ridge runs along X, parallel to the street. The eaves
    // start 0.1 m below the wall top, which leaves no gap under the roof.
    PaintSideExtrusion(b, roof, gable, w + 0.6f);
    if (detail != 0) return;
    // Spans from 0.2 to 1.2 of the ridge rise, so its foot is buried in the roof slope and its top
    // clears the ridge.
    PaintBox(b, roof * 0.8f, {w * 0.25f, h + ridge * 0.7f, -d * 0.15f}, {0.6f, ridge, 0.6f});
    PaintBox(b, palette::kWood * 0.7f, {-w * 0.22f, 1.05f, d * 0.5f}, {1.0f, 2.1f, 0.12f});
    for (float x : {w * 0.15f, w * 0.32f})
        Glass(b, {x, 1.6f, d * 0.5f}, {0.9f, 1.2f, 0.1f});
    for (float x : {-w * 0.22f, w * 0.22f}) {
        Glass(b, {x, h - 1.6f, d * 0.5f}, {0.9f, 1.1f, 0.1f});
        Glass(b, {x, h - 1.6f, -d * 0.5f}, {0.9f, 1.1f, 0.1f});
    }
}

float Houses(MeshBuilder& b, const BuildingLot& lot, int detail) {
    const Terrace t(lot);
    for (int i = 0; i < t.count; ++i) {
        // Adds to the lot placement that AppendBuilding has already pushed; each push needs its
        // pop, or the next house would be placed relative to this one.
        b.PushTransform(t.Place(lot, i));
        House(b, t.each, t.depth, t.Seed(lot, i), detail);
        b.PopTransform();
    }
    return HousesTop(lot);
}

/// A shed of the works: clad walls, a shallow roof (a row of saw-teeth on some), roller doors to the
/// street, a strip of high windows; a chimney on a few.
float Warehouse(MeshBuilder& b, const BuildingLot& lot, int detail) {
    const float w = lot.width, d = lot.depth, h = WarehouseWalls(lot);
    const glm::vec3 wall = kCladding[Pick(lot.seed, 5, 5)];
    const glm::vec3 roof = wall * 0.72f;
    PaintBox(b, wall, {0, h * 0.5f, 0}, {w, h, d});
    const bool sawtooth = WarehouseSawtooth(lot);
    const float rise = WarehouseRise(lot), top = h + rise;
    if (sawtooth) {
        // Teeth across the width, their steep glazed faces to the back.
        const int teeth = std::max(2, static_cast<int>(d / 9.0f));
        const float pitch = d / static_cast<float>(teeth);
        for (int t = 0; t < teeth; ++t) {
            const float z0 = d * 0.5f - pitch * static_cast<float>(t);
            // Each tooth slopes up from its front edge to an upright back face, and that face is
            // where the next tooth begins.
            PaintSideExtrusion(b, roof, {{z0 - pitch, h}, {z0, h}, {z0 - pitch, h + rise}}, w);
            if (detail == 0)
                Glass(b, {0, h + rise * 0.5f, z0 - pitch - 0.04f}, {w - 0.4f, rise * 0.8f, 0.1f});
        }
    } else {
        PaintSideExtrusion(
            b, roof, {{-d * 0.5f - 0.3f, h - 0.1f}, {d * 0.5f + 0.3f, h - 0.1f}, {0.0f, h + rise}}, w + 0.4f);
    }
    if (detail != 0) return top;
    // Roller doors and a personnel door on the street side, a canopy over the loading bays.
    const int doors = std::clamp(static_cast<int>(w / 14.0f), 1, 3);
    // Stays 2 m under the wall top, clear of the window strip; as walls are at least 7 m high,
    // this comes to 5 m.
    const float doorHeight = std::min(5.0f, h - 2.0f);
    // The doors share this part of the front, measured from -X, and the rest is left for the
    // personnel door. A width of 44 m gives three doors on 33 m, centred at -16.5, -5.5 and 5.5,
    // with the small door at 19.
    const float bays = w * static_cast<float>(doors) / static_cast<float>(doors + 1);
    for (int i = 0; i < doors; ++i) {
        const float x = -w * 0.5f + bays * (static_cast<float>(i) + 0.5f) / static_cast<float>(doors);
        PaintBox(b, palette::kTrim * 1.6f, {x, doorHeight * 0.5f, d * 0.5f + 0.05f},
                 {4.6f, doorHeight, 0.12f});
        for (float y = 0.8f; y < doorHeight; y += 0.8f)
            PaintBox(b, palette::kTrim * 1.3f, {x, y, d * 0.5f + 0.13f}, {4.6f, 0.06f, 0.04f});
    }
    PaintBox(b, wall * 0.8f, {-w * 0.5f + bays * 0.5f, doorHeight + 0.5f, d * 0.5f + 1.2f},
             {bays - 1.0f, 0.2f, 2.4f});
    PaintBox(b, palette::kWood * 0.7f, {w * 0.5f - 3.0f, 1.05f, d * 0.5f + 0.05f}, {1.0f, 2.1f, 0.12f});
    Glass(b, {0, h - 1.3f, 0}, {w + 0.06f, 1.0f, d + 0.06f});
    if (Pick(lot.seed, 13, 4) == 0)
        PaintCylinder(b, palette::kKerb, {w * 0.3f, top + 4.0f, -d * 0.25f}, 0.7f, 10.0f, 1, 8);
    else
        PaintBox(b, palette::kMetal, {-w * 0.2f, top + 0.6f, -d * 0.2f}, {2.6f, 1.2f, 2.6f});
    return top;
}

/// The snow each kind's roof holds, in the lot's own frame.
void RoofSnow(MeshBuilder& snow, const BuildingLot& lot) {
    const glm::vec3 white = palette::kSnow.roofSnow;
    const float w = lot.width, d = lot.depth;
    switch (lot.district) {
    case District::Centre: {
        const float h = TowerWalls(lot);
        // Rests on the roof slab, whose top is at h + 0.8, and is slightly narrower so the slab's
        // rim still shows.
        PaintBox(snow, white, {0, h + 0.86f, 0}, {w - 2.0f + 0.2f, 0.12f, d - 2.0f + 0.2f});
        break;
    }
    case District::Shops: {
        const float h = ShopsWalls(lot);
        PaintBox(snow, white, {0, h + 0.56f, 0}, {w + 0.2f, 0.12f, d + 0.2f});
        break;
    }
    case District::Houses: {
        // The same terrace and house seeds as the body, so each snow cap meets its own house's
        // wall height and ridge.
        const Terrace t(lot);
        for (int i = 0; i < t.count; ++i) {
            const float h = HouseWalls(t.Seed(lot, i)), ridge = HouseRidge(t.each, t.depth);
            snow.PushTransform(t.Place(lot, i));
            // Follows the roof's triangle a little higher but with shorter overhangs, leaving a
            // line of roof visible at the edges.
            PaintSideExtrusion(snow, white,
                               {{-t.depth * 0.5f - 0.35f, h + 0.05f},
                                {t.depth * 0.5f + 0.35f, h + 0.05f},
                                {0.0f, h + ridge + 0.14f}},
                               t.each + 0.5f);
            snow.PopTransform();
        }
        break;
    }
    case District::Industry: {
        const float h = WarehouseWalls(lot), rise = WarehouseRise(lot);
        // A flat sheet just above the wall top; the teeth rise through it, so the snow shows only
        // low down between them.
        if (WarehouseSawtooth(lot))
            PaintBox(snow, white, {0, h + 0.08f, 0}, {w + 0.1f, 0.12f, d + 0.1f});
        else
            PaintSideExtrusion(
                snow, white,
                {{-d * 0.5f - 0.25f, h + 0.05f}, {d * 0.5f + 0.25f, h + 0.05f}, {0.0f, h + rise + 0.14f}},
                w + 0.3f);
        break;
    }
    }
}

glm::mat4 PlaceOf(const BuildingLot& lot) {
    // The turn applies first, about the lot's own centre, and the move second; the other way round
    // would swing the lot about the world origin.
    const glm::mat4 at = glm::translate(glm::mat4(1.0f), lot.ground);
    return glm::rotate(at, glm::radians(lot.yaw), glm::vec3(0, 1, 0));
}

} // namespace

// Adds the building to `body` and, unless `snow` is null, its roof snow to that second builder.
// Returns the height above the lot's ground, which must equal BuildingHeight for the same lot.
float AppendBuilding(MeshBuilder& body, MeshBuilder* snow, const BuildingLot& lot, int detail) {
    body.PushTransform(PlaceOf(lot));
    float height = 0.0f;
    switch (lot.district) {
    case District::Centre: height = Tower(body, lot, detail); break;
    case District::Shops: height = Shops(body, lot, detail); break;
    case District::Houses: height = Houses(body, lot, detail); break;
    case District::Industry: height = Warehouse(body, lot, detail); break;
    }
    body.PopTransform();
    if (snow) AppendRoofSnow(*snow, lot);
    return height;
}

void AppendRoofSnow(MeshBuilder& snow, const BuildingLot& lot) {
    // The snow goes into its own builder, so the placement is pushed again here; this also lets
    // the snow be added without the body.
    snow.PushTransform(PlaceOf(lot));
    RoofSnow(snow, lot);
    snow.PopTransform();
}

// Gives the height without making any geometry. A change to a model's roof must go through the
// shared helpers, or this would no longer match what AppendBuilding returns.
float BuildingHeight(const BuildingLot& lot) {
    switch (lot.district) {
    case District::Centre: return TowerTop(lot);
    case District::Shops: return ShopsTop(lot);
    case District::Houses: return HousesTop(lot);
    case District::Industry: return WarehouseWalls(lot) + WarehouseRise(lot);
    }
    // Reached only for a value outside the four districts, for which AppendBuilding also adds no
    // walls and returns 0.
    return 0.0f;
}

} // namespace citybus
