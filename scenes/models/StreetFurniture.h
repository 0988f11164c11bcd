#pragma once

#include "platform/render/Mesh.h"
#include "scenes/models/Palette.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace citybus {

class MeshBuilder;

/// The small things along the streets, each with its origin on the ground at its foot.
struct StreetFurniture {
    std::shared_ptr<const Model> lamp;         ///< arm over +X (towards the road)
    std::shared_ptr<const Model> trafficLight; ///< lamps facing +Z
    std::shared_ptr<const Model> shelter;      ///< open towards +X (the kerb), 5 m along Z
    std::shared_ptr<const Model> stopSign;     ///< a pole with a bus-stop sign
    std::shared_ptr<const Model> bench;
    std::shared_ptr<const Model> tollBooth;  ///< 1.6 × 2.8 × 2.4 m
    std::shared_ptr<const Model> tollCanopy; ///< a roof over the lane, its posts either side
    std::shared_ptr<const Model> barrierArm; ///< 5.4 m along +X from its pivot
    std::shared_ptr<const Model> fence;      ///< one 10 m section along X
    std::vector<std::shared_ptr<const Model>> trees;

    /// Every model with a name, for checks.
    std::vector<std::pair<std::string, std::shared_ptr<const Model>>> All() const;
};

StreetFurniture BuildStreetFurniture(const palette::Theme& theme);

/// Appends the given tree (0..2) of a theme at the builder's transform: the trunk, and when
/// `crown`, its crown (snow-capped in the snow theme); `simple` for far away: fewer facets, one tier.
void AppendTree(MeshBuilder& builder, const palette::Theme& theme, int kind, bool trunk, bool crown,
                bool simple = false);
/// Appends a street lamp or a traffic light at the builder's transform (cheap enough to merge).
void AppendLamp(MeshBuilder& builder);
void AppendTrafficLight(MeshBuilder& builder);

} // namespace citybus
