#pragma once

#include <glm/vec3.hpp>

namespace citybus {

class MeshBuilder;

enum class District { Centre, Shops, Houses, Industry };

/// One lot to build on: its footprint on the ground and the street side it faces.
struct BuildingLot {
    glm::vec3 ground{0.0f}; ///< m, middle of the footprint at ground level
    float width = 20.0f;    ///< m along the street it faces
    float depth = 20.0f;    ///< m back from that street
    float height = 20.0f;   ///< m, the layout's suggestion; districts keep to their own range
    float yaw = 0.0f;       ///< degrees about +Y that turn +Z (the front) towards the street
    District district = District::Shops;
    unsigned seed = 1; ///< picks colours and details, so neighbours differ
};

/// Appends the building to `body` (and its roof snow to `snow`, when given) at full detail, or as
/// a few coloured boxes when `detail` is 1. Returns the height it was built to, m.
float AppendBuilding(MeshBuilder& body, MeshBuilder* snow, const BuildingLot& lot, int detail);
/// The snow on the lot's roof alone: what `AppendBuilding` lays in `snow`, at either detail.
void AppendRoofSnow(MeshBuilder& snow, const BuildingLot& lot);
/// The height `AppendBuilding` builds the lot to, m, without keeping a mesh.
float BuildingHeight(const BuildingLot& lot);

} // namespace citybus
