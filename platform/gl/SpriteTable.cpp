/*
 * Resolves a sprite name to the colours, shape and icon that stand for it. Find tries the fixed
 * table first, then the title prefix, whose colour is computed from the rest of the name, and
 * finally a neutral grey look. Small builder functions fill the table's entries so that each row
 * states just what sets it apart. The table is constant and looks are returned by value, so
 * callers share no changeable state.
 */
#include "platform/gl/SpriteTable.h"

#include <array>
#include <cmath>
#include <glm/vec3.hpp>

namespace citybus {

namespace {

// The name is a view, so it must point at text that outlives the table; the string literals used
// below do.
struct Entry {
    std::string_view name;
    SpriteLook look;
};

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Fully transparent, for sprites that consist of their icon alone.
constexpr glm::vec4 kNone{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kInk{0.10f, 0.12f, 0.16f, 1.0f};
constexpr glm::vec4 kAmber{0.97f, 0.64f, 0.16f, 1.0f};
constexpr glm::vec4 kGreen{0.24f, 0.70f, 0.36f, 1.0f};
constexpr glm::vec4 kBlue{0.22f, 0.48f, 0.86f, 1.0f};
constexpr glm::vec4 kRed{0.85f, 0.26f, 0.22f, 1.0f};
constexpr glm::vec4 kSteel{0.30f, 0.36f, 0.44f, 1.0f};
// Partly transparent, so what lies behind the driving controls still shows through.
constexpr glm::vec4 kControl{0.16f, 0.19f, 0.24f, 0.78f};

// Outline is on by default here although it is off in SpriteLook itself, so a table row built with
// Look gets a border unless it passes false.
SpriteLook Look(glm::vec4 fill, SpriteIcon icon, float rounding, glm::vec4 iconColor = kWhite,
                bool circle = false, bool outline = true) {
    SpriteLook look;
    look.fill = fill;
    look.icon = icon;
    look.rounding = rounding;
    look.iconColor = iconColor;
    look.circle = circle;
    look.outline = outline;
    return look;
}

/// A white shape: the Image's colour is all the colour it has.
SpriteLook Shape(float rounding, bool circle = false) {
    return Look(kWhite, SpriteIcon::None, rounding, kWhite, circle, false);
}

/// A white symbol on nothing: the Image's colour colours the symbol.
SpriteLook Symbol(SpriteIcon icon) { return Look(kNone, icon, 0.0f, kWhite, false, false); }

// Sprites the scenes tint are white, as a tinted image would be; the ones shown as they are carry
// their own colours.
const std::array<Entry, 39> kEntries{{
    {"white", Shape(0.0f)},
    {"panel", Shape(0.06f)},
    {"menu-bg", Shape(0.0f)},
    {"store-bg", Shape(0.0f)},
    {"picker-bg", Shape(0.0f)},
    {"row", Shape(0.12f)},
    {"board-title", Shape(0.15f)},
    {"bar", Shape(0.5f)},
    {"bar-fill", Shape(0.5f)},
    {"mark", Shape(0.5f)},
    {"minimap", Shape(0.06f)},
    {"engine-off", Shape(0.2f)},
    {"icon-bus", Shape(0.25f)},
    {"icon-car", Shape(0.5f, true)},
    {"button", Look(kAmber, SpriteIcon::None, 0.25f, kInk)},
    {"buy", Look(kGreen, SpriteIcon::None, 0.25f)},
    {"select", Look(kBlue, SpriteIcon::None, 0.25f)},
    {"button-green", Look(kGreen, SpriteIcon::None, 0.25f)},
    {"button-red", Look(kRed, SpriteIcon::None, 0.25f)},
    {"pedal", Look(kControl, SpriteIcon::None, 0.2f)},
    {"pedal-gas", Look(kControl, SpriteIcon::Pedal, 0.15f)},
    {"pedal-brake", Look(kControl, SpriteIcon::Pedal, 0.15f, {1.0f, 0.55f, 0.5f, 1.0f})},
    {"steer-left", Look(kControl, SpriteIcon::ArrowLeft, 0.3f)},
    {"steer-right", Look(kControl, SpriteIcon::ArrowRight, 0.3f)},
    {"wheel", Look(kControl, SpriteIcon::Wheel, 0.5f, kWhite, true)},
    {"gear-up", Symbol(SpriteIcon::GearUp)},
    {"gear-down", Symbol(SpriteIcon::GearDown)},
    {"star", Symbol(SpriteIcon::Star)},
    {"coin", Look(kWhite, SpriteIcon::Coin, 0.5f, {0.55f, 0.55f, 0.55f, 1.0f}, true, false)},
    {"lock", Look(kSteel, SpriteIcon::Lock, 0.2f)},
    {"music-on", Look(kSteel, SpriteIcon::MusicOn, 0.5f, kWhite, true)},
    {"music-off", Look(kSteel, SpriteIcon::MusicOff, 0.5f, kWhite, true)},
    {"sound-on", Look(kSteel, SpriteIcon::SoundOn, 0.5f, kWhite, true)},
    {"sound-off", Look(kSteel, SpriteIcon::SoundOff, 0.5f, kWhite, true)},
    {"pause", Look(kSteel, SpriteIcon::Pause, 0.5f, kWhite, true)},
    {"play", Look(kGreen, SpriteIcon::Play, 0.25f)},
    {"close", Look(kRed, SpriteIcon::Close, 0.5f, kWhite, true)},
    {"back", Look(kSteel, SpriteIcon::ArrowLeft, 0.25f)},
    {"home", Look(kSteel, SpriteIcon::Home, 0.25f)},
}};

// Whatever follows this prefix is hashed as text, so it need not be a number.
constexpr std::string_view kTitlePrefix = "title-";

/// City title boards: one hue per number, so neighbouring cities tell apart.
SpriteLook TitleLook(std::string_view number) {
    // A base-31 hash of the characters; unsigned arithmetic wraps on long names instead of
    // overflowing. An empty number leaves 0, which gives hue 0, a red.
    unsigned value = 0;
    for (char c : number)
        value = value * 31u + static_cast<unsigned char>(c);
    // Each step of the hash moves the hue by about 0.618 of a turn. "1" hashes to 49, and 49 ×
    // 0.61803 = 30.283, so the fraction 0.283 times 6 gives hue 1.70. "2" gives about 5.41, far
    // away on the colour circle.
    const float hue = std::fmod(static_cast<float>(value) * 0.61803f, 1.0f) * 6.0f;
    // The channel that rises or falls within a sixth of the circle: at hue 1.70 it is 1 − |1.70 −
    // 1| = 0.30.
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    glm::vec4 rgb{0.0f, 0.0f, 0.0f, 1.0f};
    // The whole part of the hue picks which channel is full, which is zero and which takes x. Hue
    // 1.70 gives (0.30, 1, 0), and the muting below brings that to about (0.31, 0.70, 0.15).
    switch (static_cast<int>(hue)) {
    case 0: rgb = {1, x, 0, 1}; break;
    case 1: rgb = {x, 1, 0, 1}; break;
    case 2: rgb = {0, 1, x, 1}; break;
    case 3: rgb = {0, x, 1, 1}; break;
    case 4: rgb = {x, 0, 1, 1}; break;
    default: rgb = {1, 0, x, 1}; break;
    }
    // Muted so white lettering on top stays readable.
    return Look(glm::vec4(glm::vec3(rgb) * 0.55f + 0.15f, 1.0f), SpriteIcon::None, 0.12f);
}

} // namespace

SpriteLook SpriteTable::Find(std::string_view name) {
    // The default look has a white fill and no icon, rounding or outline, which WindowBackdrop
    // accepts as plain.
    if (name.empty()) return SpriteLook{};
    // Exact names come before the prefix test, so a table entry starting with "title-" would
    // override the computed colour.
    for (const Entry& entry : kEntries)
        if (entry.name == name) return entry.look;
    if (name.starts_with(kTitlePrefix)) return TitleLook(name.substr(kTitlePrefix.size()));
    // Look's defaults add an outline here, unlike the look for an empty name.
    return Look({0.55f, 0.58f, 0.62f, 1.0f}, SpriteIcon::None, 0.18f);
}

} // namespace citybus
