#pragma once

#include "platform/render/Mesh.h"
#include "scenes/models/Palette.h"

#include <memory>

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

/// A flat sheet of `size` (x, z) m in the theme's verge colour.
std::shared_ptr<const Model> VergeModel(float sizeX, float sizeZ, const glm::vec3& color);

} // namespace citybus
