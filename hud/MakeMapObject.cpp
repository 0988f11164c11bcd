/*
 * Ties a minimap icon to its object's lifetime, adding the record at start and dropping it on
 * destruction.
 */
#include "hud/MakeMapObject.h"

#include "hud/MiniMapController.h"
#include "platform/Assert.h"

namespace citybus {

void MakeMapObject::Start() {
    CITYBUS_ASSERT(iconImage, "MakeMapObject: iconImage is not set");
    MiniMapController::RegisterMapObject(GetGameObject(), *iconImage);
}

void MakeMapObject::OnDestroy() { MiniMapController::RemoveMapObject(GetGameObject()); }

} // namespace citybus
