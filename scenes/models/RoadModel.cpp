/*
 * Builds the ground pieces of the town from flat sheets and boxes gathered in a mesh builder.
 * Sheets that overlap are kept apart by small steps in height, from the verge at -0.01 m through
 * asphalt and bay fill to paint and lettering, because surfaces at one height would flicker
 * through each other. Streets and junctions come as a detailed mesh and a plain far one, made by
 * the same lambda called twice before the function returns, which is why it can capture by
 * reference. The verge is cut into a grid so that the covered cells can be left out.
 */
#include "scenes/models/RoadModel.h"

#include "scenes/models/ModelKit.h"
#include "scenes/models/StreetFurniture.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace citybus {

namespace {

constexpr float kAsphaltY = 0.004f; ///< m; just over the physics ground
constexpr float kPaintY = 0.018f;   ///< m; paint lies on the asphalt
constexpr float kKerbHeight = 0.15f;

/// A flat rectangle facing up at height y.
void Sheet(MeshBuilder& b, const glm::vec3& color, float x0, float z0, float x1, float z1, float y) {
    // The corners run so that the face points up only when x0 < x1 and z0 < z1; swapping one pair
    // would turn the sheet face down.
    b.SetColor(color);
    b.AddFlatQuad({x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0});
    b.EndPart();
}

/// A turn-or-ahead arrow pointing +Z, its foot at z.
void Arrow(MeshBuilder& b, float x, float z) {
    b.SetColor(palette::kPaint);
    Sheet(b, palette::kPaint, x - 0.15f, z, x + 0.15f, z + 3.2f, kPaintY);
    b.AddFlatTriangle({x - 0.55f, kPaintY, z + 3.2f}, {x, kPaintY, z + 4.6f}, {x + 0.55f, kPaintY, z + 3.2f});
    b.EndPart();
}

void Pavement(MeshBuilder& b, float x, float width, float z0, float z1) {
    const float kerb = 0.25f;
    // The sign of x tells which side of the street this is, and so which edge gets the kerb. With
    // x = 5 and width = 2 the kerb spans 4 to 4.25 and the slab 4.25 to 6; at x = -5 it is
    // mirrored.
    const float inner = x > 0.0f ? x - width * 0.5f : x + width * 0.5f; // the road side
    const float kerbX = x > 0.0f ? inner + kerb * 0.5f : inner - kerb * 0.5f;
    PaintBox(b, palette::kKerb, {kerbX, kKerbHeight * 0.5f, (z0 + z1) * 0.5f}, {kerb, kKerbHeight, z1 - z0});
    const float slabX = x > 0.0f ? x + kerb * 0.5f : x - kerb * 0.5f;
    // Both boxes stand on zero, but the slab's top is at 0.14 m against the kerb's 0.15 m, so the
    // kerb shows as a low lip.
    PaintBox(b, palette::kPavement, {slabX, kKerbHeight * 0.5f - 0.005f, (z0 + z1) * 0.5f},
             {width - kerb, kKerbHeight - 0.01f, z1 - z0});
}

} // namespace

std::shared_ptr<const Model> StreetModel(float length, float roadWidth, float pavement) {
    const float half = length * 0.5f, road = roadWidth * 0.5f;
    auto build = [&](bool detail) {
        MeshBuilder b;
        Sheet(b, palette::kAsphalt, -road, -half, road, half, kAsphaltY);
        if (!detail) {
            // Far away: the asphalt, a centre line and the pavements.
            Sheet(b, palette::kPaint * 0.85f, -0.08f, -half, 0.08f, half, kPaintY);
            // Kerb and slab are merged into one box per side at this distance.
            for (float sign : {-1.0f, 1.0f})
                PaintBox(b, palette::kPavement, {sign * (road + pavement * 0.5f), kKerbHeight * 0.5f, 0},
                         {pavement, kKerbHeight, length});
            return Share(b, "street-far");
        }
        // Edge lines, and the centre line dashed 3 m in 9 m.
        Sheet(b, palette::kPaint, -road + 0.3f, -half + 6.0f, -road + 0.45f, half - 6.0f, kPaintY);
        Sheet(b, palette::kPaint, road - 0.45f, -half + 6.0f, road - 0.3f, half - 6.0f, kPaintY);
        const float crossing = 4.0f; // m of zebra at each end
        // Dashes keep 8 m clear of each end, leaving room for the zebra and stop line. A 100 m
        // street gets nine, the first starting at z = -42 and the last at z = 30; a tenth would
        // end exactly on the limit of 42, which the test excludes.
        for (float z = -half + crossing + 4.0f; z + 3.0f < half - crossing - 4.0f; z += 9.0f)
            Sheet(b, palette::kPaint, -0.08f, z, 0.08f, z + 3.0f, kPaintY);
        for (float sign : {-1.0f, 1.0f}) {
            // Zebra stripes across the carriageway, then the stop line of the lane that arrives here.
            const float z0 = sign > 0 ? half - crossing : -half, z1 = z0 + crossing - 0.6f;
            for (float x = -road + 0.6f; x + 0.5f < road; x += 1.1f)
                Sheet(b, palette::kPaint, x, z0 + 0.3f, x + 0.55f, z1 + 0.3f, kPaintY);
            // Mirrored by hand: the line covers half - 5.2 to half - 4.8 at one end and the same
            // distances from the other. Traffic heading for +Z uses the x > 0 half, so each line
            // spans only its own lane.
            const float stop = sign > 0 ? half - crossing - 1.2f : -half + crossing + 0.8f;
            if (sign > 0)
                Sheet(b, palette::kPaint, 0.2f, stop, road - 0.3f, stop + 0.4f, kPaintY);
            else
                Sheet(b, palette::kPaint, -road + 0.3f, stop, -0.2f, stop + 0.4f, kPaintY);
            if (!detail) continue;
            // An arrow in the arriving lane, 20 m before the stop line.
            b.PushTransform(glm::rotate(glm::mat4(1.0f), sign > 0 ? 0.0f : 3.14159265f, glm::vec3(0, 1, 0)));
            Arrow(b, road * 0.5f, half - crossing - 22.0f);
            b.PopTransform();
        }
        for (float sign : {-1.0f, 1.0f})
            Pavement(b, sign * (road + pavement * 0.5f), pavement, -half, half);
        if (detail) {
            // Lamps every 30 m on both pavements, staggered; a bench now and then.
            for (float z = -half + 12.0f; z < half - 10.0f; z += 40.0f)
                for (float sign : {-1.0f, 1.0f}) {
                    // Lamps on one side are 40 m apart and the -X row is shifted by 20 m, so along
                    // the street a lamp comes every 20 m, on alternating sides.
                    const float at = sign > 0 ? z : z + 20.0f;
                    glm::mat4 place =
                        glm::translate(glm::mat4(1.0f), glm::vec3(sign * (road + 0.6f), kKerbHeight, at));
                    // Applied after the translation, so the lamp turns about its own foot and
                    // keeps its place on the pavement.
                    if (sign > 0) place = glm::rotate(place, 3.14159265f, glm::vec3(0, 1, 0));
                    b.PushTransform(place);
                    AppendLamp(b);
                    b.PopTransform();
                }
            for (float sign : {-1.0f, 1.0f}) {
                // Two benches, one per side, at fixed z = 20 and z = -20 whatever the length; at
                // 1.8 m long they need a street of about 42 m or more to stay on it.
                glm::mat4 place = glm::translate(
                    glm::mat4(1.0f), glm::vec3(sign * (road + pavement - 0.6f), kKerbHeight, 20.0f * sign));
                if (sign < 0) place = glm::rotate(place, 3.14159265f, glm::vec3(0, 1, 0));
                b.PushTransform(place);
                PaintBox(b, palette::kWood, {0, 0.45f, 0}, {0.45f, 0.07f, 1.8f});
                PaintBox(b, palette::kWood, {-0.2f, 0.75f, 0}, {0.06f, 0.35f, 1.8f});
                PaintBox(b, palette::kPole, {-0.05f, 0.22f, 0}, {0.4f, 0.44f, 1.6f});
                b.PopTransform();
            }
        }
        OcclusionSettings occlusion;
        occlusion.groundStrength = 0.2f;
        occlusion.groundFade = 0.3f;
        occlusion.betweenParts = false;
        return Share(b, detail ? "street" : "street-far", &occlusion);
    };
    // Each level is used up to its distance in metres: detail to 130, then the plain mesh with a
    // limit so large that the street is never dropped.
    return MakeModel("street", {{build(true), 130.0f}, {build(false), 1e9f}});
}

std::shared_ptr<const Model> JunctionModel(float roadWidth, float pavement) {
    // Half the side of the whole square, pavement corners included, so it must be built with the
    // same two widths as the streets that join it.
    const float road = roadWidth * 0.5f, half = road + pavement;
    auto build = [&](bool detail) {
        MeshBuilder b;
        Sheet(b, palette::kAsphaltJunction, -half, -half, half, half, kAsphaltY);
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const glm::vec3 centre(sx * (road + pavement * 0.5f), kKerbHeight * 0.5f,
                                       sz * (road + pavement * 0.5f));
                PaintBox(b, palette::kPavement, centre, {pavement, kKerbHeight, pavement});
                if (!detail) continue;
                // A light on each corner, facing the traffic that arrives at it.
                const float yaw =
                    sx > 0 ? (sz > 0 ? 3.14159265f : 1.57079633f) : (sz > 0 ? -1.57079633f : 0.0f);
                // Half a metre in from the corner of the carriageway on both axes, standing on top
                // of the pavement.
                glm::mat4 place = glm::translate(
                    glm::mat4(1.0f), glm::vec3(sx * (road + 0.5f), kKerbHeight, sz * (road + 0.5f)));
                b.PushTransform(glm::rotate(place, yaw, glm::vec3(0, 1, 0)));
                AppendTrafficLight(b);
                b.PopTransform();
            }
        OcclusionSettings occlusion;
        occlusion.groundStrength = 0.2f;
        occlusion.groundFade = 0.3f;
        occlusion.betweenParts = false;
        return Share(b, detail ? "junction" : "junction-far", &occlusion);
    };
    return MakeModel("junction", {{build(true), 160.0f}, {build(false), 1e9f}});
}

std::shared_ptr<const Model> BusBayModel(float length, bool lit) {
    MeshBuilder b;
    const glm::vec3 fill = lit ? glm::vec3(0.26f, 0.56f, 0.36f) : palette::kBusBayFill;
    const glm::vec3 edge = lit ? glm::vec3(1.0f, 0.9f, 0.35f) : palette::kBusBay;
    // The fill lies at 0.012 m, between the asphalt at 0.004 and the outline at 0.018, so the bay
    // can be laid straight onto a street.
    const float half = length * 0.5f, w = 1.7f, line = 0.2f, y = kPaintY - 0.006f;
    Sheet(b, fill, -w, -half, w, half, y);
    Sheet(b, edge, -w, -half, -w + line, half, kPaintY);
    Sheet(b, edge, w - line, -half, w, half, kPaintY);
    // The end lines fit between the side lines instead of crossing them, so no two outline sheets
    // overlap at one height.
    Sheet(b, edge, -w + line, half - line, w - line, half, kPaintY);
    Sheet(b, edge, -w + line, -half, w - line, -half + line, kPaintY);
    // "BUS", read by a driver arriving from −Z: letters of 3 × 5 cells, 0.3 m each.
    static const char* kGlyphs[3][5] = {{"XX.", "X.X", "XX.", "X.X", "XX."},
                                        {"X.X", "X.X", "X.X", "X.X", "XXX"},
                                        {"XXX", "X..", "XXX", "..X", "XXX"}};
    const float cell = 0.32f;
    for (int letter = 0; letter < 3; ++letter)
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                if (kGlyphs[letter][row][col] != 'X') continue;
                // Letters stretched along the lane, as road writing is, so they read at a glance.
                const float x = -1.4f + static_cast<float>(letter * 4 + col) * cell * 0.8f;
                // Row 0, the top of a letter, lies farthest along +Z. Cells are 0.704 m long, so
                // the word runs from 2 m to 5.52 m past the bay's -Z end, and a shorter bay would
                // not hold it.
                const float z = -half + 2.0f + static_cast<float>(4 - row) * cell * 2.2f;
                Sheet(b, palette::kPaint, x, z, x + cell * 0.8f, z + cell * 2.2f, kPaintY + 0.001f);
            }
    const std::string name = lit ? "bus-bay-lit" : "bus-bay";
    return MakeModel(name, {{Share(b, name), 200.0f}});
}

std::shared_ptr<const Model> VergeModel(float sizeX, float sizeZ, const glm::vec3& color,
                                        const std::vector<GroundCover>& covered) {
    const glm::vec2 lo(-sizeX * 0.5f, -sizeZ * 0.5f), hi(sizeX * 0.5f, sizeZ * 0.5f);
    // The y of these two-dimensional points holds z, as it does in GroundCover.
    std::vector<float> xs{lo.x, hi.x}, zs{lo.y, hi.y};
    for (const GroundCover& c : covered) {
        // Only edges strictly inside the verge cut it; a cover that hangs over the border is
        // clipped by the border itself.
        for (float x : {c.min.x, c.max.x})
            if (x > lo.x && x < hi.x) xs.push_back(x);
        for (float z : {c.min.y, c.max.y})
            if (z > lo.y && z < hi.y) zs.push_back(z);
    }
    for (std::vector<float>* edges : {&xs, &zs}) {
        std::sort(edges->begin(), edges->end());
        // Removing duplicates needs the sort first. It drops exact repeats, such as two streets
        // sharing an edge, which would otherwise make cells of no width.
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    // Every cover's edges are among the cells' edges, so the cells a cover hides are a run of
    // columns by a run of rows, found by search: marking them costs what they cover, not the grid.
    const std::size_t columns = xs.size() - 1, rows = zs.size() - 1;
    std::vector<bool> hidden(columns * rows, false);
    // Returns a half-open run of cells. For edges -5, -2, 3, 5 and a cover from -2 to 3, first is
    // 1 and past is 3, giving 1 to 2: the one middle cell. The max covers a range wholly outside
    // the verge or of no width, where past - 1 falls below first; it gives an empty run instead of
    // a wrapped index.
    const auto cells = [](const std::vector<float>& edges, float from, float to) {
        const auto first = std::lower_bound(edges.begin(), edges.end(), from) - edges.begin();
        const auto past = std::upper_bound(edges.begin(), edges.end(), to) - edges.begin();
        return std::pair<std::size_t, std::size_t>(static_cast<std::size_t>(first),
                                                   static_cast<std::size_t>(std::max(past - 1, first)));
    };
    for (const GroundCover& c : covered) {
        const auto [i0, i1] = cells(xs, c.min.x, c.max.x);
        const auto [j0, j1] = cells(zs, c.min.y, c.max.y);
        for (std::size_t i = i0; i < i1; ++i)
            for (std::size_t j = j0; j < j1; ++j)
                hidden[i * rows + j] = true;
    }
    MeshBuilder b;
    for (std::size_t i = 0; i < columns; ++i)
        for (std::size_t j = 0; j < rows; ++j)
            if (!hidden[i * rows + j]) Sheet(b, color, xs[i], zs[j], xs[i + 1], zs[j + 1], -0.01f);
    return MakeModel("verge", {{Share(b, "verge"), 1e9f}});
}

} // namespace citybus
