/*
 * Turns a style into a jointed figure: the joint positions are worked out at once, while the body
 * and limb meshes are left to lambdas that run on demand. Those lambdas hold copies of the style,
 * name and sizes, since the caller's may be gone by then. Lengths are written for a 1.75 m figure
 * and multiplied by s = height / 1.75, so the proportions stay the same at other heights. Crowd
 * styles come from the index alone, so the same index dresses the same person each time.
 */
#include "scenes/models/PersonModel.h"

#include "platform/mesh/Lathe.h"
#include "scenes/models/ModelKit.h"
#include "scenes/models/Palette.h"

namespace citybus {

namespace {

constexpr float kFar = 60.0f; ///< m beyond which a figure is not drawn at all

// Sleeve and end meet without a gap: for an arm of 0.62 m with a 0.09 m hand, the sleeve spans 0
// to -0.53 and the hand -0.53 to -0.62.
std::shared_ptr<const Model> Limb(const std::string& name, const glm::vec3& sleeve, const glm::vec3& end,
                                  float length, float thickness, float endLength) {
    return MakeModelOnDemand(name, [=] {
        MeshBuilder b;
        // Hangs down from its joint at the origin.
        PaintBox(b, sleeve, {0, -(length - endLength) * 0.5f, 0}, {thickness, length - endLength, thickness});
        // The 0.1 m test tells a shoe from a hand: a shoe is moved forward and made deeper so that
        // the toe sticks out towards +Z. Ends are 0.11 * s for legs and 0.09 * s for arms, so this
        // holds for heights from about 1.6 m to 1.94 m; outside that, hands and feet would get the
        // same shape.
        PaintBox(b, end, {0, -length + endLength * 0.5f, endLength > 0.1f ? 0.04f : 0.0f},
                 {thickness * 0.92f, endLength, endLength > 0.1f ? thickness * 1.5f : thickness * 0.9f});
        return std::vector<Model::Lod>{{Share(b, name), kFar}};
    });
}

/// The head, neck and trunk down to the hips.
std::shared_ptr<const Mesh> Body(const PersonStyle& style, const std::string& name) {
    const float s = style.height / 1.75f;
    // Must match the hip and shoulder in BuildPersonModels, or the limbs would swing from points
    // off the trunk.
    const float hip = 0.9f * s, shoulder = 1.42f * s;
    MeshBuilder b;
    const float waist = style.coat ? 0.72f * s : 0.86f * s;
    // Narrower and shallower than the trunk box, so a coat reaching down to 0.72 * s covers it
    // instead of sharing its faces.
    PaintBox(b, style.legs, {0, hip - 0.02f * s, 0}, {0.36f * s, 0.16f * s, 0.22f * s});
    PaintBox(b, style.top, {0, (waist + shoulder + 0.06f * s) * 0.5f, 0},
             {0.42f * s, shoulder + 0.06f * s - waist, 0.24f * s});
    if (style.uniform) {
        // The trunk's front is at 0.12 * s. The shirt front reaches 0.13 * s and the tie 0.135 *
        // s, so each stands just proud of the one behind.
        PaintBox(b, palette::kSignWhite, {0, shoulder - 0.08f * s, 0.115f * s},
                 {0.12f * s, 0.1f * s, 0.03f * s});
        PaintBox(b, palette::kBarrierRed * 0.8f, {0, shoulder - 0.2f * s, 0.12f * s},
                 {0.05f * s, 0.2f * s, 0.03f * s});
    }
    PaintCylinder(b, style.skin, {0, shoulder + 0.08f * s, 0}, 0.055f * s, 0.1f * s, 1, 6);
    // A faceted head, hair over its crown and back.
    b.SetColor(style.skin);
    Lathe head;
    // Pairs of radius and height, starting and ending at radius zero so that the head is closed at
    // chin and crown.
    head.profile = {{0.0f, 1.5f * s},       {0.085f * s, 1.52f * s}, {0.11f * s, 1.6f * s},
                    {0.105f * s, 1.7f * s}, {0.06f * s, 1.76f * s},  {0.0f, 1.775f * s}};
    head.segments = 7;
    head.smoothAround = false;
    AddLathe(b, head);
    if (style.hairStyle == 2) {
        PaintCylinder(b, style.top, {0, 1.74f * s, 0}, 0.12f * s, 0.07f * s, 1, 8);
        PaintBox(b, palette::kDisplay, {0, 1.71f * s, 0.12f * s}, {0.2f * s, 0.025f * s, 0.1f * s});
    } else {
        PaintBox(b, style.hair, {0, 1.71f * s, -0.015f * s}, {0.235f * s, 0.11f * s, 0.235f * s});
        const float back = style.hairStyle == 1 ? 0.32f * s : 0.14f * s;
        // The top stays at 1.72 * s and the hair grows downwards: to 1.58 * s when short, to 1.40
        // * s when long.
        PaintBox(b, style.hair, {0, 1.72f * s - back * 0.5f, -0.085f * s}, {0.225f * s, back, 0.07f * s});
    }
    OcclusionSettings occlusion;
    occlusion.groundStrength = 0.0f;
    occlusion.contactDistance = 0.05f;
    return Share(b, name, &occlusion);
}

} // namespace

PersonModels BuildPersonModels(const PersonStyle& style, const std::string& name) {
    const float s = style.height / 1.75f;
    PersonModels out;
    const float hip = 0.9f * s, shoulder = 1.42f * s;
    out.hipLeft = {-0.1f * s, hip, 0};
    out.hipRight = {0.1f * s, hip, 0};
    out.shoulderLeft = {-0.25f * s, shoulder, 0};
    out.shoulderRight = {0.25f * s, shoulder, 0};
    // Made when first drawn: headless play never needs the meshes.
    out.body = MakeModelOnDemand(name, [style, name] {
        return std::vector<Model::Lod>{{Body(style, name), kFar}};
    });

    const float arm = 0.62f * s, leg = hip - 0.02f * s;
    out.armLeft = Limb(name + "-arm", style.top, style.skin, arm, 0.11f * s, 0.09f * s);
    // One model serves both sides, as a limb is symmetric about its joint in x; only the joint
    // positions differ.
    out.armRight = out.armLeft;
    out.legLeft = Limb(name + "-leg", style.legs, style.shoes, leg, 0.14f * s, 0.11f * s);
    out.legRight = out.legLeft;
    return out;
}

PersonStyle CrowdStyle(int index) {
    static constexpr glm::vec3 kTops[] = {{0.82f, 0.26f, 0.24f}, {0.24f, 0.56f, 0.34f}, {0.28f, 0.36f, 0.78f},
                                          {0.92f, 0.72f, 0.22f}, {0.56f, 0.32f, 0.62f}, {0.9f, 0.9f, 0.88f},
                                          {0.2f, 0.62f, 0.7f},   {0.88f, 0.5f, 0.26f}};
    static constexpr glm::vec3 kLegs[] = {{0.16f, 0.2f, 0.34f},
                                          {0.22f, 0.22f, 0.24f},
                                          {0.44f, 0.36f, 0.26f},
                                          {0.12f, 0.12f, 0.14f},
                                          {0.5f, 0.5f, 0.54f}};
    static constexpr glm::vec3 kHair[] = {{0.12f, 0.09f, 0.07f},
                                          {0.36f, 0.22f, 0.12f},
                                          {0.78f, 0.62f, 0.34f},
                                          {0.06f, 0.06f, 0.07f},
                                          {0.62f, 0.6f, 0.58f}};
    // Unsigned arithmetic wraps, which is what scatters neighbouring indexes. Index 0 gives 7 *
    // 2654435761 mod 2^32 = 1401181143; shifted by 3 and taken mod 8 that picks kTops[2], and
    // shifted by 21 and taken mod 5 it gives 3, a height of 1.74 m. Each trait reads from its own
    // shift, so traits vary separately.
    const unsigned i = (static_cast<unsigned>(index) + 7u) * 2654435761u;
    PersonStyle style;
    style.top = kTops[(i >> 3) % std::size(kTops)];
    style.legs = kLegs[(i >> 7) % std::size(kLegs)];
    style.skin = palette::kSkin[(i >> 11) % 4];
    style.hair = kHair[(i >> 13) % std::size(kHair)];
    // Yields only 0 or 1; the cap, style 2, is left to the driver.
    style.hairStyle = static_cast<int>((i >> 17) % 2);
    style.coat = ((i >> 19) % 3) == 0;
    style.height = 1.62f + 0.04f * static_cast<float>((i >> 21) % 5);
    return style;
}

PersonStyle DriverStyle() {
    PersonStyle style;
    style.top = palette::kUniform;
    style.legs = palette::kUniform * 0.8f;
    style.skin = palette::kSkin[1];
    // The cap takes the colour of the top and replaces the hair boxes, so the hair colour left at
    // its default is not drawn.
    style.hairStyle = 2;
    style.uniform = true;
    style.height = 1.78f;
    return style;
}

} // namespace citybus
