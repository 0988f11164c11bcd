#pragma once

#include "platform/render/Mesh.h"
#include "scenes/models/Palette.h"

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace citybus {

/// Road pieces are ground sheets (open, every face up) with solid kerbs and pavements on them.
/// Their origin is the piece's middle on the ground.

/// A straight street of `length` m along Z: asphalt `roadWidth` m wide with edge lines, a dashed
/// centre line, a zebra crossing, a stop line and turn arrows at each end; pavements with kerbs,
/// lamps and benches either side, `pavement` m wide.
std::shared_ptr<const Model> StreetModel(float length, float roadWidth, float pavement);

/// The square where streets meet: asphalt, four pavement corners and a traffic light on each.
std::shared_ptr<const Model> JunctionModel(float roadWidth, float pavement);

/// A bus bay on the lane, `length` m along Z: a tinted box outlined in yellow with "BUS" on it;
/// `lit`, brighter, for while the bus stands in it.
std::shared_ptr<const Model> BusBayModel(float length, bool lit = false);

/// A rectangle on the ground (x, z, m in the verge's own frame) that something else covers.
struct GroundCover {
    glm::vec2 min{0.0f}, max{0.0f};
};

/// A flat sheet of `size` (x, z) m in the theme's verge colour, left out where `covered` says the
/// streets lie: no pixel of it is drawn only to be hidden under them. Cut into a grid at the covers'
/// edges, so neighbouring pieces share whole edges and leave no crack between them.
std::shared_ptr<const Model> VergeModel(float sizeX, float sizeZ, const glm::vec3& color,
                                        const std::vector<GroundCover>& covered = {});

} // namespace citybus
