/*
 * Turns a bus design into its drawn parts and the positions that go with them: bumpers, axles,
 * seats, door centres and the display face. BuildBusModels works the positions out at once through
 * a Frame, which converts bumper-relative measurements to the bus's own z. The body and cabin
 * meshes are built later by callbacks that make a fresh Frame from their own copy of the design.
 * Several sums are made twice, once for a position and once for the mesh that must meet it, so the
 * driver's seat, dashboard and display formulas have to change together.
 */
#include "platform/mesh/Lathe.h"
#include "scenes/models/BusDesign.h"
#include "scenes/models/ModelKit.h"
#include "scenes/models/Palette.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace citybus {

namespace {

// Also the height of the axles, and so the centre height of each wheel arch, which puts the tyre's
// lowest point at ground level.
constexpr float kWheelRadius = 0.5f;
// Leaves 12 cm between tyre and arch all round. The arch's top is at 0.5 + 0.62 = 1.12 m, which
// AddTrim uses to decide whether the stripe must be cut.
constexpr float kArchRadius = 0.62f;
constexpr float kTyreWidth = 0.32f;

/// A design's key positions in the bus's own space.
struct Frame {
    // Held by reference, so the design must outlive the Frame. Callbacks that run later therefore
    // build their Frame from a design they keep alive themselves.
    const BusDesign& d;
    float front, rear;
    std::vector<float> axles;

    // The origin is midway between the front and rear axles, not midway along the body. With a 6 m
    // wheelbase, 2.6 m overhang and 12 m length, front is 5.6, rear is -6.4 and the axles are at 3
    // and -3. Axles are stored front first, with the optional third one last.
    explicit Frame(const BusDesign& design) : d(design) {
        front = d.wheelBase * 0.5f + d.frontOverhang;
        rear = front - d.length;
        axles = {d.wheelBase * 0.5f, -d.wheelBase * 0.5f};
        if (d.tagAxle > 0.0f) axles.push_back(-d.wheelBase * 0.5f - d.tagAxle);
    }
    // Nose points are measured backwards from the front bumper, so x is subtracted here; Tail adds
    // it to the rear bumper instead. Both return (z, y), and neither checks the index.
    glm::vec2 Nose(std::size_t i) const { return {front - d.nose[i].x, d.nose[i].y}; }
    glm::vec2 Tail(std::size_t i) const { return {rear + d.tail[i].x, d.tail[i].y}; }

    /// z of a polyline (z, y) at height y; the first segment that spans it.
    static float ZAt(const std::vector<glm::vec2>& line, float y, float fallback) {
        // The span test includes both ends, so a height exactly on a corner is found. Nearly level
        // segments are skipped because the interpolation divides by their rise. A height beyond
        // the whole line gives the fallback, which is the bumper's z for both callers.
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const glm::vec2 a = line[i], b = line[i + 1];
            if ((y - a.y) * (y - b.y) <= 0.0f && std::abs(b.y - a.y) > 1e-4f)
                return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        }
        return fallback;
    }
    std::vector<glm::vec2> NoseLine() const {
        std::vector<glm::vec2> out;
        for (std::size_t i = 0; i < d.nose.size(); ++i)
            out.push_back(Nose(i));
        return out;
    }
    std::vector<glm::vec2> TailLine() const {
        std::vector<glm::vec2> out;
        for (std::size_t i = 0; i < d.tail.size(); ++i)
            out.push_back(Tail(i));
        return out;
    }
    float NoseZ(float y) const { return ZAt(NoseLine(), y, front); }
    float TailZ(float y) const { return ZAt(TailLine(), y, rear); }
    float Side() const { return d.width * 0.5f; }
};

/// The side view: underside with an arch over every axle, the nose, the roof, the tail.
std::vector<glm::vec2> Silhouette(const Frame& f, int archSteps) {
    // The outline runs in one direction as a closed loop: rear bumper foot, forwards along the
    // underside, up the nose, then back over the roof and down the tail. The tail's last point
    // opens the loop, so the final loop stops one short of it to avoid a duplicate.
    std::vector<glm::vec2> out;
    const float skirt = f.d.skirt;
    std::vector<float> axles = f.axles;
    // Frame lists axles front first, but the underside is walked from the rear, so they are put in
    // ascending z. Otherwise the outline would double back on itself.
    std::sort(axles.begin(), axles.end());
    out.push_back(f.Tail(f.d.tail.size() - 1));
    for (float axle : axles) {
        if (archSteps <= 0) break;
        // Each arch drops to the skirt on both sides of its arc, because the arc ends at axle
        // height, 0.5 m, rather than at the body's underside.
        out.push_back({axle - kArchRadius, skirt});
        for (const glm::vec2& p : Arc({axle, kWheelRadius}, kArchRadius, 180.0f, 0.0f, archSteps))
            out.push_back(p);
        out.push_back({axle + kArchRadius, skirt});
    }
    for (std::size_t i = 0; i < f.d.nose.size(); ++i)
        out.push_back(f.Nose(i));
    for (std::size_t i = 0; i + 1 < f.d.tail.size(); ++i)
        out.push_back(f.Tail(i));
    return out;
}

/// A thin box lying along a side-view segment from `a` to `b` (z, y), `inset` m short at each
/// end, `out` m proud of it, `across` m wide.
void SegmentPlate(MeshBuilder& b, const glm::vec3& color, glm::vec2 a, glm::vec2 c, float fromT, float toT,
                  float across, float out, float thickness) {
    // Points here are (z, y), so dir.x is the forward part and dir.y the upward part. fromT and
    // toT are fractions of the segment from a to c, not metres.
    const glm::vec2 dir = glm::normalize(c - a);
    const glm::vec2 normal(dir.y, -dir.x); // outwards of a nose running upwards
    const float length = glm::length(c - a) * (toT - fromT);
    const glm::vec2 mid = a + (c - a) * ((fromT + toT) * 0.5f) + normal * out;
    glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(0, mid.y, mid.x));
    // Tips the box's own Y axis onto the segment. An upright segment has dir (0, 1) and needs no
    // turn; one leaning back has a negative dir.x and turns the top towards the rear.
    place = glm::rotate(place, std::atan2(dir.x, dir.y), glm::vec3(1, 0, 0));
    b.PushTransform(place);
    PaintBox(b, color, glm::vec3(0.0f), {across, length, thickness});
    b.PopTransform();
}

/// Whether z (m) falls in a door's opening, where no pillar stands.
bool NearDoor(const Frame& f, float z) {
    // Door positions are metres back from the front bumper, hence the subtraction. The margin is
    // 0.6 of the width to each side, so a 1.2 m door keeps pillars 0.72 m from its middle, 12 cm
    // beyond its edge. A position of 0 means no door.
    for (float door : {f.d.frontDoor, f.d.rearDoor})
        if (door > 0.0f && std::abs(z - (f.front - door)) < f.d.doorWidth * 0.6f) return true;
    return false;
}

// Lays one long glass box along each side for every band and divides it with pillars that stand
// slightly proud, which is cheaper than a box per window.
void AddGlassSides(MeshBuilder& b, const Frame& f, bool pillars, bool doorCut) {
    const float side = f.Side();
    for (const WindowBand& band : f.d.bands) {
        // The lower of the two z values keeps the glass behind a sloping nose at both its top and
        // bottom edges; the tail takes the larger one for the same reason.
        const float zFront = std::min(f.NoseZ(band.top), f.NoseZ(band.bottom)) - 0.14f;
        const float zRear = std::max(f.TailZ(band.top), f.TailZ(band.bottom)) + 0.14f;
        const float h = band.top - band.bottom;
        for (float sign : {-1.0f, 1.0f}) {
            // Remembered before the box is added, so that the colour grading starts at this pane's
            // vertices and leaves the earlier paint alone.
            const std::size_t first = b.VertexCount();
            PaintBox(b, palette::kGlass, {sign * side, band.bottom + h * 0.5f, (zFront + zRear) * 0.5f},
                     {0.05f, h, zFront - zRear});
            b.GradeColors(first, palette::kGlass, palette::kGlassSheen, band.bottom, band.top);
            if (!pillars) continue;
            // Rounds down, so windows come out at least as wide as asked: a 10 m band at 1.6 m
            // spacing gives 6 windows of 1.67 m and 5 pillars. The minimum of 1 keeps the step's
            // division valid on a very short band.
            const int count = std::max(1, static_cast<int>((zFront - zRear) / band.pillarSpacing));
            const float step = (zFront - zRear) / static_cast<float>(count);
            for (int p = 1; p < count; ++p) {
                const float z = zRear + step * static_cast<float>(p);
                // No pillar across the front door's opening.
                if (doorCut && sign > 0 && NearDoor(f, z)) continue;
                PaintBox(b, f.d.livery * 0.92f, {sign * side, band.bottom + h * 0.5f, z}, {0.075f, h, 0.11f});
            }
        }
    }
}

// Lamps take their z from the nose or tail line near their own height, so they follow a sloping
// front or back.
void AddLights(MeshBuilder& b, const Frame& f) {
    const float side = f.Side();
    const float noseLow = f.NoseZ(0.62f);
    const float tail = f.TailZ(1.0f);
    for (float sign : {-1.0f, 1.0f}) {
        PaintBox(b, palette::kHeadlight, {sign * (side - 0.36f), 0.64f, noseLow}, {0.38f, 0.17f, 0.08f},
                 0.03f);
        PaintBox(b, palette::kIndicator, {sign * (side - 0.1f), 0.64f, noseLow}, {0.12f, 0.15f, 0.07f});
        PaintBox(b, palette::kTailLight, {sign * (side - 0.14f), 1.05f, tail}, {0.2f, 0.6f, 0.08f});
        PaintBox(b, palette::kIndicator, {sign * (side - 0.14f), 0.6f, tail}, {0.2f, 0.16f, 0.07f});
        // Mirrors on arms ahead of the front corners.
        const float mirrorY = std::min(2.3f, f.d.height - 0.6f);
        // The arm reaches 28 cm out from the side and the mirror is centred at 30 cm, so the two
        // overlap and leave no gap.
        const float mz = f.NoseZ(mirrorY) - 0.15f;
        PaintBox(b, palette::kTrim, {sign * (side + 0.14f), mirrorY + 0.18f, mz + 0.05f},
                 {0.28f, 0.05f, 0.05f});
        PaintBox(b, palette::kTrim, {sign * (side + 0.3f), mirrorY, mz + 0.1f}, {0.08f, 0.36f, 0.2f}, 0.03f);
    }
    // Bumpers and number plates.
    PaintBox(b, palette::kTrim, {0, 0.42f, noseLow - 0.02f}, {f.d.width + 0.02f, 0.22f, 0.16f}, 0.05f);
    PaintBox(b, palette::kTrim, {0, 0.42f, f.TailZ(0.42f) + 0.02f}, {f.d.width + 0.02f, 0.22f, 0.16f}, 0.05f);
    // The bumper's front face is 6 cm ahead of noseLow and the plate's is 8.5 cm, so the plate
    // stands 2.5 cm clear of it. The rear plate sits above its bumper instead.
    PaintBox(b, palette::kSignWhite, {0, 0.44f, noseLow + 0.07f}, {0.5f, 0.12f, 0.03f});
    PaintBox(b, palette::kSignWhite, {0, 0.75f, f.TailZ(0.75f) - 0.04f}, {0.5f, 0.12f, 0.03f});
}

void AddFrontGlass(MeshBuilder& b, const Frame& f, bool display) {
    // Clamped so that point ws + 1 exists. The nose needs at least two points, as the subtraction
    // is unsigned.
    const std::size_t ws = std::min(f.d.windscreen, f.d.nose.size() - 2);
    const glm::vec2 a = f.Nose(ws), c = f.Nose(ws + 1);
    const float length = glm::length(c - a);
    // Keeps the top 34 cm of the windscreen for the destination display, but never more than 40%
    // of it: a 1.7 m segment starts the display at 0.8, a 0.6 m one at 0.6. PlaceDisplay repeats
    // this sum and must agree.
    const float displayT = display ? std::max(0.6f, 1.0f - 0.34f / length) : 0.97f;
    const std::size_t first = b.VertexCount();
    SegmentPlate(b, palette::kGlass, a, c, 0.03f, displayT - 0.02f, f.d.width - 0.22f, 0.0f, 0.05f);
    b.GradeColors(first, palette::kGlass, palette::kGlassSheen, a.y, c.y);
    // An index of 0 can never exceed ws, so it works as "none". The second test makes sure the
    // segment has an end point.
    if (f.d.upperWindscreen > ws && f.d.upperWindscreen + 1 < f.d.nose.size()) {
        const glm::vec2 ua = f.Nose(f.d.upperWindscreen), uc = f.Nose(f.d.upperWindscreen + 1);
        const std::size_t upper = b.VertexCount();
        SegmentPlate(b, palette::kGlass, ua, uc, 0.04f, 0.96f, f.d.width - 0.22f, 0.0f, 0.05f);
        b.GradeColors(upper, palette::kGlass, palette::kGlassSheen, ua.y, uc.y);
    }
    if (!display) return;
    SegmentPlate(b, palette::kDisplay, a, c, displayT, 0.985f, f.d.width - 0.3f, 0.0f, 0.05f);
}

/// Where the display's face is: the top of the windscreen segment, just proud of its plate.
void PlaceDisplay(const Frame& f, BusModels& out) {
    const std::size_t ws = std::min(f.d.windscreen, f.d.nose.size() - 2);
    const glm::vec2 a = f.Nose(ws), c = f.Nose(ws + 1);
    const float length = glm::length(c - a);
    const float displayT = std::max(0.6f, 1.0f - 0.34f / length);
    const glm::vec2 dir = glm::normalize(c - a);
    const glm::vec2 normal(dir.y, -dir.x);
    // The display plate is 5 cm thick and centred on the segment, so its face is 2.5 cm out.
    // Lettering at 2.8 cm floats 3 mm above it and doesn't flicker against the plate.
    const glm::vec2 mid = a + (c - a) * ((displayT + 0.985f) * 0.5f) + normal * 0.028f;
    out.displayCentre = {0.0f, mid.y, mid.x};
    out.displayNormal = {0.0f, normal.y, normal.x};
    // The side view's (z, y) pairs become (0, y, z) here, as for the centre and the normal.
    out.displayUp = {0.0f, dir.y, dir.x};
    // Lettering may use 70% of the display's height: on a 1.7 m windscreen that is 0.185 * 1.7 *
    // 0.7, about 22 cm.
    out.displaySize = {f.d.destinationWidth, (0.985f - displayT) * length * 0.7f};
}

// Paints a dark panel behind each door leaf rather than cutting a hole in the shell. It stops 2 cm
// short of the skirt and of doorTop, and covers the side glass, whose face is 7 mm further in.
void AddDoorways(MeshBuilder& b, const Frame& f) {
    const float side = f.Side();
    for (float door : {f.d.frontDoor, f.d.rearDoor}) {
        if (door <= 0.0f) continue;
        const float h = f.d.doorTop - f.d.skirt - 0.04f;
        PaintBox(b, palette::kTrim * 0.6f, {side + 0.012f, f.d.skirt + 0.02f + h * 0.5f, f.front - door},
                 {0.04f, h, f.d.doorWidth + 0.06f});
    }
}

void AddTrim(MeshBuilder& b, const Frame& f) {
    const float side = f.Side();
    if (f.d.stripeHeight > 0.0f) {
        // Broken where it would bridge a wheel arch.
        std::vector<float> cuts = {f.TailZ(f.d.stripeHeight) + 0.12f};
        // The cuts are read as start and end pairs, so they must run from tail to nose; the axles
        // are sorted for that.
        std::vector<float> axles = f.axles;
        std::sort(axles.begin(), axles.end());
        // Only a stripe whose lower edge is under 1.14 m meets the arches, so one centred at 1.0 m
        // is cut and one at 1.3 m runs unbroken.
        if (f.d.stripeHeight - 0.07f < kWheelRadius + kArchRadius + 0.02f)
            for (float axle : axles) {
                cuts.push_back(axle - kArchRadius - 0.04f);
                cuts.push_back(axle + kArchRadius + 0.04f);
            }
        cuts.push_back(f.NoseZ(f.d.stripeHeight) - 0.12f);
        // Two axles give six cuts and so three pieces. Pieces of 10 cm or less are dropped,
        // including negative ones: axles 1.3 m apart leave 1.3 - 2 * 0.66 = -0.02 m between their
        // arches.
        for (std::size_t i = 0; i + 1 < cuts.size(); i += 2)
            if (cuts[i + 1] - cuts[i] > 0.1f)
                PaintBox(b, f.d.accent, {0, f.d.stripeHeight, (cuts[i] + cuts[i + 1]) * 0.5f},
                         {f.d.width + 0.02f, 0.14f, cuts[i + 1] - cuts[i]});
    }
    if (f.d.accentRoof) {
        // The first tail point and the last nose point are the two ends of the roof.
        const float z0 = f.Tail(0).x + 0.1f, z1 = f.Nose(f.d.nose.size() - 1).x - 0.1f;
        PaintBox(b, f.d.accent, {0, f.d.height + 0.01f, (z0 + z1) * 0.5f},
                 {f.d.width - 0.3f, 0.05f, z1 - z0});
    }
    // The pod's z works out at 0.6 m behind the front axle whatever the overhang. Its base is sunk
    // 1 cm into the roof so that no gap shows.
    if (f.d.roofPod) {
        PaintBox(b, f.d.accentRoof ? f.d.accent * 0.92f : palette::kCabin,
                 {0, f.d.height + 0.14f, f.front - f.d.frontOverhang - 0.6f},
                 {f.d.width * 0.62f, 0.3f, f.d.podLength}, 0.12f);
    }
    if (f.d.luggageBays && f.axles.size() >= 2) {
        // Uses the unsorted axles, where 0 is the front and 1 the rear, so a third axle doesn't
        // matter. A 6 m wheelbase gives -2.13 to 2.13 and three panels of 1.30 m with 12 cm gaps.
        const float z0 = f.axles[1] + kArchRadius + 0.25f, z1 = f.axles[0] - kArchRadius - 0.25f;
        const int panels = 3;
        const float step = (z1 - z0) / panels;
        for (int p = 0; p < panels; ++p)
            for (float sign : {-1.0f, 1.0f})
                PaintBox(b, f.d.livery * 0.72f, {sign * side, 0.88f, z0 + step * (p + 0.5f)},
                         {0.03f, 0.76f, step - 0.12f});
    }
    // Rear glass, and a grille over the engine.
    const WindowBand& top = f.d.bands.back();
    PaintBox(b, palette::kGlass, {0, (top.bottom + top.top) * 0.5f + 0.1f, f.TailZ(top.bottom + 0.3f)},
             {f.d.width - 0.5f, top.top - top.bottom - 0.2f, 0.05f});
    for (int g = 0; g < 3; ++g)
        PaintBox(b, palette::kTrim, {0, 0.75f + 0.12f * g, f.TailZ(0.8f)}, {f.d.width - 0.9f, 0.05f, 0.05f});
}

// Detail 0 has everything, 1 keeps the outline with coarser arches and plain glass, and any other
// value gives a four-cornered shell with one glass box per band right through it, 2 cm proud on
// each side. Occlusion between parts is worked out only for detail 0.
std::shared_ptr<const Mesh> BodyMesh(const Frame& f, int detail) {
    MeshBuilder b;
    const glm::vec3 paint = f.d.livery;
    if (detail == 0) {
        PaintSideExtrusion(b, paint, Silhouette(f, 6), f.d.width, 0.1f, 0.0f, 40.0f);
        AddGlassSides(b, f, true, f.d.frontDoor > 0.0f);
        AddFrontGlass(b, f, true);
        AddDoorways(b, f);
        AddTrim(b, f);
        AddLights(b, f);
    } else if (detail == 1) {
        PaintSideExtrusion(b, paint, Silhouette(f, 3), f.d.width);
        AddGlassSides(b, f, false, false);
        AddFrontGlass(b, f, false);
    } else {
        PaintSideExtrusion(b, paint,
                           {f.Tail(f.d.tail.size() - 1), f.Nose(0), f.Nose(f.d.nose.size() - 1), f.Tail(0)},
                           f.d.width);
        for (const WindowBand& band : f.d.bands) {
            const float z0 = f.TailZ(band.top) + 0.2f,
                        z1 = std::min(f.NoseZ(band.top), f.NoseZ(band.bottom)) - 0.2f;
            PaintBox(b, palette::kGlass, {0, (band.bottom + band.top) * 0.5f, (z0 + z1) * 0.5f},
                     {f.d.width + 0.04f, band.top - band.bottom, z1 - z0});
        }
    }
    OcclusionSettings occlusion;
    occlusion.groundStrength = 0.35f;
    occlusion.contactDistance = 0.12f;
    occlusion.betweenParts = detail == 0;
    return Share(b, f.d.name + "-body" + std::to_string(detail), &occlusion);
}

/// Where the driver sits and looks from, and the passenger seats by the aisle (the window seat of each
/// pair stands beside it), as the cabin is built.
void PlaceSeats(const Frame& f, float floor, BusModels& out) {
    const float side = f.Side();
    const float inner = side - 0.1f;
    const float lowBand = f.d.bands.front().bottom;
    const float zRear = f.TailZ(lowBand) + 0.25f;
    // The dashboard rises 5 cm above the windscreen's foot or the window sill, whichever is
    // higher. This and the next four values are repeated in CabinMesh, and the driver's eye is
    // right only while they match.
    const float dashTop = std::max(lowBand, f.Nose(f.d.windscreen).y) + 0.05f;
    const float dashZ = f.NoseZ(dashTop) - 0.35f;
    const float seatX = -side + 0.75f;
    const float seatTop = floor + 0.48f;
    const float seatZ = dashZ - 1.05f;
    out.driverSeat = {seatX, seatTop, seatZ};
    out.driverEye = {seatX, seatTop + 0.8f, seatZ + 0.32f}; // just ahead of the driver's face
    // Passenger seats in pairs on both sides behind the front door, the aisle clear.
    const float first = f.front - f.d.frontDoor - f.d.doorWidth * 0.5f - 0.7f;
    const float pitch = 0.82f;
    const int rows = static_cast<int>(f.d.seatRows);
    out.passengerSeats.clear();
    for (int r = 0; r < rows; ++r) {
        const float z = first - pitch * static_cast<float>(r);
        // z only falls from row to row, so once one is too near the tail the rest are too. A row
        // at the rear door is merely skipped, on both sides, and still counts towards seatRows.
        if (z < zRear + 0.5f) break;
        // Leave the rear door's landing free.
        if (f.d.rearDoor > 0.0f && std::abs(z - (f.front - f.d.rearDoor)) < f.d.doorWidth * 0.7f) continue;
        // Left seat first, then right, so the list holds pairs. Only aisle seats are recorded;
        // CabinMesh adds the window seats, which get no entry.
        for (float sign : {-1.0f, 1.0f})
            out.passengerSeats.push_back({sign * (inner - 0.78f), seatTop, z});
    }
}

/// The cabin around the aisle seats `PlaceSeats` placed.
std::shared_ptr<const Mesh> CabinMesh(const Frame& f, float floor, const std::vector<glm::vec3>& aisleSeats) {
    MeshBuilder b;
    const float side = f.Side();
    const float inner = side - 0.1f;
    const float lowBand = f.d.bands.front().bottom;
    // The cabin is a straight box fitted to the nose and tail at sill height, pulled in 25 cm at
    // each end to stay inside the shell.
    const float zFront = f.NoseZ(lowBand) - 0.25f, zRear = f.TailZ(lowBand) + 0.25f;
    const float mid = (zFront + zRear) * 0.5f, span = zFront - zRear;
    PaintBox(b, palette::kCabinFloor, {0, floor - 0.04f, mid}, {2.0f * inner, 0.08f, span});
    for (float sign : {-1.0f, 1.0f})
        PaintBox(b, palette::kCabin, {sign * inner, (floor + lowBand) * 0.5f, mid},
                 {0.06f, lowBand - floor, span});
    // Taken from the highest band while the floor is single, so a design with two bands gets one
    // tall space with seats at the lower level only.
    const float ceiling = f.d.bands.back().top + 0.06f;
    PaintBox(b, palette::kCabin, {0, ceiling + 0.03f, mid}, {2.0f * inner, 0.06f, span});
    // Cockpit: dashboard under the windscreen, a wheel, the driver's seat on the left.
    const float dashTop = std::max(lowBand, f.Nose(f.d.windscreen).y) + 0.05f;
    const float dashZ = f.NoseZ(dashTop) - 0.35f;
    PaintBox(b, palette::kDashboard, {0, (floor + dashTop) * 0.5f, dashZ},
             {2.0f * inner, dashTop - floor, 0.5f}, 0.05f);
    const float seatX = -side + 0.75f;
    const float seatTop = floor + 0.48f;
    const float seatZ = dashZ - 1.05f;
    // The wheel: a rim of eight short bars round a hub, tilted towards the driver.
    glm::mat4 wheel = glm::translate(glm::mat4(1.0f), glm::vec3(seatX, dashTop - 0.02f, dashZ - 0.42f));
    // A negative turn about X leans the wheel's upper face back towards -Z, where the driver sits.
    wheel = glm::rotate(wheel, glm::radians(-25.0f), glm::vec3(1, 0, 0));
    b.PushTransform(wheel);
    for (int k = 0; k < 8; ++k) {
        // Bars sit at 22.5, 67.5 degrees and so on, 20 cm from the hub, each turned by -a to lie
        // along the rim. An eight-sided ring of that size has sides of 16.6 cm, so 17 cm bars just
        // close it.
        const float a = glm::radians(22.5f + 45.0f * static_cast<float>(k));
        b.PushTransform(
            glm::rotate(glm::translate(glm::mat4(1.0f), {0.2f * std::cos(a), 0, 0.2f * std::sin(a)}), -a,
                        glm::vec3(0, 1, 0)));
        PaintBox(b, palette::kDashboard, glm::vec3(0.0f), {0.04f, 0.04f, 0.17f});
        b.PopTransform();
    }
    PaintBox(b, palette::kDashboard, glm::vec3(0.0f), {0.4f, 0.03f, 0.04f});
    PaintCylinder(b, palette::kMetal, glm::vec3(0.0f), 0.06f, 0.06f, 1, 6);
    b.PopTransform();
    // Inside the glass: pillars between the windows and round the windscreen, so the cockpit has a frame.
    for (const WindowBand& band : f.d.bands) {
        const float bandFront = std::min(f.NoseZ(band.top), f.NoseZ(band.bottom)) - 0.2f;
        const float bandRear = std::max(f.TailZ(band.top), f.TailZ(band.bottom)) + 0.2f;
        const int count = std::max(1, static_cast<int>((bandFront - bandRear) / band.pillarSpacing));
        // Unlike the outer pillars, these include both ends of the band, so count windows give
        // count + 1 pillars on the left side.
        for (int p = 0; p <= count; ++p) {
            const float z = bandRear + (bandFront - bandRear) * static_cast<float>(p) / count;
            for (float sign : {-1.0f, 1.0f}) {
                if (sign > 0 && NearDoor(f, z)) continue;
                PaintBox(b, palette::kCabin * 0.8f,
                         {sign * (side - 0.12f), (band.bottom + band.top) * 0.5f, z},
                         {0.08f, band.top - band.bottom, 0.12f});
            }
        }
    }
    const float pillarTop = f.d.bands.back().top;
    for (float sign : {-1.0f, 1.0f})
        PaintBox(b, palette::kCabin * 0.7f,
                 {sign * (side - 0.16f), (dashTop + pillarTop) * 0.5f, f.NoseZ(pillarTop) - 0.2f},
                 {0.14f, pillarTop - dashTop, 0.14f});
    // The steering column, bridging the gap between the wheel and the dashboard's rear face.
    PaintBox(b, palette::kDashboard, {seatX, dashTop - 0.05f, dashZ - 0.3f}, {0.08f, 0.08f, 0.3f});
    // Stands a seat on the floor with its cushion top at seatTop. The backrest is on the -Z side,
    // so every seat faces forwards.
    auto seat = [&](float x, float z, const glm::vec3& color) {
        PaintBox(b, palette::kMetal, {x, (floor + seatTop - 0.1f) * 0.5f, z},
                 {0.1f, seatTop - 0.1f - floor, 0.1f});
        PaintBox(b, color, {x, seatTop - 0.05f, z}, {0.46f, 0.1f, 0.46f});
        PaintBox(b, color, {x, seatTop + 0.3f, z - 0.22f}, {0.46f, 0.6f, 0.08f});
    };
    seat(seatX, seatZ, palette::kDashboard * 1.6f);
    for (const glm::vec3& aisle : aisleSeats) {
        const float sign = aisle.x < 0.0f ? -1.0f : 1.0f;
        // The window seat is 48 cm outwards from the aisle seat. Cushions are 46 cm wide, which
        // leaves 2 cm between them.
        seat(sign * (inner - 0.3f), aisle.z, palette::kSeat);
        seat(aisle.x, aisle.z, palette::kSeat);
    }
    OcclusionSettings occlusion;
    // Ground shading is measured from the cabin floor, since that is what the seats and walls
    // stand on.
    occlusion.groundHeight = floor;
    occlusion.groundFade = 0.6f;
    occlusion.groundStrength = 0.3f;
    return Share(b, f.d.name + "-cabin", &occlusion);
}

// The leaf's origin is at its foot, in the middle of the opening, to suit the door centres set in
// BuildBusModels. It is 4 cm shorter than the dark panel behind it.
std::shared_ptr<const Model> DoorLeafModel(const Frame& f, const std::string& name) {
    MeshBuilder b;
    const float h = f.d.doorTop - f.d.skirt - 0.08f;
    const float w = f.d.doorWidth;
    // Two glazed leaves in livery frames, in the door's own space (its middle on the body side).
    for (float sign : {-1.0f, 1.0f}) {
        const float z = sign * w * 0.25f;
        // Each half is 0.49 of the width and centred a quarter of it from the middle, which leaves
        // a seam of 1.2 cm in a 1.2 m door.
        PaintBox(b, f.d.livery * 0.9f, {0, h * 0.5f, z}, {0.05f, h, w * 0.49f});
        const std::size_t first = b.VertexCount();
        // Set towards +X, so the pane stands 1 cm proud of the frame on the outside only. It spans
        // 0.17 to 0.95 of the height, the same range the grading uses.
        PaintBox(b, palette::kGlass, {0.02f, h * 0.56f, z}, {0.03f, h * 0.78f, w * 0.38f});
        b.GradeColors(first, palette::kGlass, palette::kGlassSheen, h * 0.17f, h * 0.95f);
    }
    auto near = Share(b, name);
    PaintBox(b, f.d.livery * 0.9f, {0, h * 0.5f, 0}, {0.05f, h, w});
    auto far = Share(b, name + "-far");
    return MakeModel(name, {{near, 40.0f}, {far, 160.0f}});
}

std::shared_ptr<const Model> WheelModel(const std::string& name) {
    auto wheel = [&](int segments, bool hub) {
        MeshBuilder b;
        PaintCylinder(b, palette::kTyre, glm::vec3(0.0f), kWheelRadius, kTyreWidth, 0, segments);
        if (hub) {
            // The hub and cap are discs running right through the tyre and wider than it, by 1 cm
            // and 4 cm on each side, so one wheel model serves both sides of the bus.
            PaintCylinder(b, palette::kHub, glm::vec3(0.0f), 0.3f, kTyreWidth + 0.02f, 0, segments);
            PaintCylinder(b, palette::kChrome, glm::vec3(0.0f), 0.11f, kTyreWidth + 0.08f, 0, 6);
        }
        return Share(b, name + std::to_string(segments));
    };
    return MakeModel(name, {{wheel(14, true), 30.0f}, {wheel(8, true), 150.0f}});
}

} // namespace

// Seats and floor must be settled before the cabin callback is made, because it captures copies of
// both. The design needs at least one window band and a nose of two or more points.
BusModels BuildBusModels(const BusDesign& design) {
    const Frame f(design);
    BusModels out;
    out.design = design;
    out.frontEnd = f.front;
    out.rearEnd = f.rear;
    out.axles = f.axles;
    out.floor = design.bands.front().bottom >= 1.45f ? 1.0f : 0.42f; // a coach's raised floor
    PlaceSeats(f, out.floor, out);
    // The shell and cabin are made when first drawn: headless play never needs them.
    const auto kept = std::make_shared<const BusDesign>(design);
    out.body = MakeModelOnDemand(design.name, [kept] {
        const Frame shape(*kept);
        // From the driver's seat the shell is left out: its glass would face the eye from inside, and
        // the cabin's own walls and pillars frame the view instead.
        auto none = std::make_shared<Mesh>();
        // An empty mesh for the nearest 5 m. The cabin is drawn up to 7 m, so the two overlap and
        // the bus never shows as hollow between them.
        none->name = kept->name + "-inside";
        return std::vector<Model::Lod>{{none, 5.0f},
                                       {BodyMesh(shape, 0), 35.0f},
                                       {BodyMesh(shape, 1), 120.0f},
                                       {BodyMesh(shape, 2), 1e9f}};
    });
    // Only a camera in or at the bus sees the cabin through the tinted glass.
    out.cabin =
        MakeModelOnDemand(design.name + "-cabin", [kept, floor = out.floor, seats = out.passengerSeats] {
            return std::vector<Model::Lod>{{CabinMesh(Frame(*kept), floor, seats), 7.0f}};
        });
    // Puts the leaf's inner face 3.5 cm out from the side, just clear of the doorway panel's 3.2
    // cm face.
    const float doorX = f.Side() + 0.06f;
    out.frontDoorCentre = {doorX, design.skirt + 0.04f, f.front - design.frontDoor};
    out.frontDoorLeaf = DeferModel(design.name + "-door",
                                   [kept] { return DoorLeafModel(Frame(*kept), kept->name + "-door"); });
    // Both doors share one width and height, so they share a leaf. Without a rear door the leaf
    // pointer stays null and the centre stays at the origin; test the pointer before drawing.
    if (design.rearDoor > 0.0f) {
        out.rearDoorCentre = {doorX, design.skirt + 0.04f, f.front - design.rearDoor};
        out.rearDoorLeaf = out.frontDoorLeaf;
    }
    // The wheel depends only on this file's constants, not on the design, so one name suits every
    // bus.
    out.wheel = DeferModel("bus-wheel", [] { return WheelModel("bus-wheel"); });
    PlaceDisplay(f, out);
    return out;
}

} // namespace citybus
