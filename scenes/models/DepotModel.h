#pragma once

#include "platform/render/Mesh.h"

#include <memory>

namespace citybus {

/// The bus depot the menus stand in: a yard with painted bays round the origin, a shed with
/// open bays behind it (towards −Z and −X), a fence, lamps and trees. The yard is a ground sheet.
std::shared_ptr<const Model> DepotYardModel();
std::shared_ptr<const Model> DepotBuildingsModel();

} // namespace citybus
