/*
 * Names fixed colours as compile-time constants, then groups those that vary with the season into
 * two ready-made themes. Being inline constexpr in a header, each constant is one object shared by
 * the sources that include it. Model builders take the values directly or scale them down for a
 * darker shade.
 */
#pragma once

#include <glm/vec3.hpp>

namespace citybus::palette {

// The shared colours of every model (display values, 0..1); STYLE.md shows them as a table.
inline constexpr glm::vec3 kGlass{0.11f, 0.16f, 0.23f};
inline constexpr glm::vec3 kGlassSheen{0.30f, 0.40f, 0.50f};
inline constexpr glm::vec3 kTyre{0.10f, 0.10f, 0.11f};
inline constexpr glm::vec3 kHub{0.72f, 0.74f, 0.77f};
inline constexpr glm::vec3 kTrim{0.17f, 0.18f, 0.20f};
inline constexpr glm::vec3 kChrome{0.80f, 0.81f, 0.83f};
inline constexpr glm::vec3 kHeadlight{1.00f, 0.97f, 0.86f};
inline constexpr glm::vec3 kTailLight{0.86f, 0.10f, 0.08f};
inline constexpr glm::vec3 kIndicator{1.00f, 0.62f, 0.12f};
inline constexpr glm::vec3 kLed{1.00f, 0.72f, 0.16f};
// Also the colour of the peak on the driver's cap.
inline constexpr glm::vec3 kDisplay{0.05f, 0.05f, 0.06f};
inline constexpr glm::vec3 kSeat{0.20f, 0.32f, 0.58f};
inline constexpr glm::vec3 kCabin{0.80f, 0.80f, 0.77f};
inline constexpr glm::vec3 kCabinFloor{0.32f, 0.33f, 0.35f};
inline constexpr glm::vec3 kDashboard{0.14f, 0.15f, 0.17f};

inline constexpr glm::vec3 kAsphalt{0.30f, 0.31f, 0.33f};
// Darker than the street asphalt by 0.02 in each channel, so a junction shows as its own square.
inline constexpr glm::vec3 kAsphaltJunction{0.28f, 0.29f, 0.31f};
// The far street mesh scales this by 0.85 for its centre line.
inline constexpr glm::vec3 kPaint{0.93f, 0.93f, 0.90f};
inline constexpr glm::vec3 kBusBay{0.80f, 0.62f, 0.18f};
inline constexpr glm::vec3 kBusBayFill{0.46f, 0.25f, 0.22f};
inline constexpr glm::vec3 kPavement{0.70f, 0.68f, 0.64f};
inline constexpr glm::vec3 kKerb{0.56f, 0.55f, 0.53f};
inline constexpr glm::vec3 kMetal{0.36f, 0.39f, 0.42f};
inline constexpr glm::vec3 kPole{0.24f, 0.27f, 0.30f};
inline constexpr glm::vec3 kLampGlow{1.00f, 0.93f, 0.70f};
inline constexpr glm::vec3 kSignBlue{0.10f, 0.38f, 0.82f};
inline constexpr glm::vec3 kSignWhite{0.95f, 0.96f, 0.97f};
inline constexpr glm::vec3 kBarrierRed{0.88f, 0.16f, 0.12f};
inline constexpr glm::vec3 kBark{0.42f, 0.29f, 0.18f};
inline constexpr glm::vec3 kWood{0.58f, 0.40f, 0.24f};
// CrowdStyle picks with a literal % 4 and DriverStyle takes entry 1, so a change to the length or
// the order must be carried over to both.
inline constexpr glm::vec3 kSkin[4] = {
    {0.96f, 0.80f, 0.66f}, {0.84f, 0.64f, 0.48f}, {0.62f, 0.44f, 0.30f}, {0.42f, 0.29f, 0.20f}};
// The driver's top as it stands; the trousers are this times 0.8.
inline constexpr glm::vec3 kUniform{0.14f, 0.20f, 0.36f};

/// The colours that change with the theme.
struct Theme {
    glm::vec3 verge;     ///< the ground between the streets
    glm::vec3 leaves[3]; ///< tree crowns, one picked per tree
    glm::vec3 roofSnow;  ///< a cap on roofs and crowns; same as the roof when there is no snow
    bool snow = false;
};

// Filled by position: verge, three leaves, roofSnow, snow. A field added to Theme anywhere but at
// the end would shift these values.
inline constexpr Theme kForest{{0.40f, 0.58f, 0.28f},
                               {{0.22f, 0.50f, 0.22f}, {0.30f, 0.56f, 0.20f}, {0.18f, 0.42f, 0.26f}},
                               {0.0f, 0.0f, 0.0f},
                               false};
inline constexpr Theme kSnow{{0.90f, 0.93f, 0.97f},
                             {{0.20f, 0.36f, 0.28f}, {0.24f, 0.40f, 0.30f}, {0.17f, 0.32f, 0.26f}},
                             {0.95f, 0.97f, 1.00f},
                             true};

} // namespace citybus::palette
