#pragma once

#include "platform/render/Mesh.h"

#include <memory>
#include <string>

namespace citybus {

/// A line of text as a bus's dot-matrix display lights it: 5 × 7 dots a letter, in amber, fitted
/// into `width` × `height` m. It lies in its own XZ plane facing +Y, reading along +X with the
/// letters' tops towards +Z, centred on the origin; the object it is drawn by turns it into place.
/// Upper case A–Z, digits, space and '-'; accented letters show without their accents, others as
/// a space.
std::shared_ptr<const Model> DotMatrixTextModel(const std::string& text, float width, float height);

} // namespace citybus
