#pragma once

#include "platform/Component.h"

namespace citybus {

/// Hears the world from the player's view: every frame, the enabled perspective camera that
/// covers most of the screen (the one drawn last among equals) becomes the audio listener. With
/// none on, the listener stays where it was.
class CameraListener : public ComponentOf<CameraListener> {
    CITYBUS_COMPONENT(CameraListener)
public:
    void LateUpdate() override;
};

} // namespace citybus
