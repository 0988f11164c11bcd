#include "bus/WheelClock.h"

#include "bus/WheelRotation.h"
#include "platform/Application.h"
#include "platform/Scene.h"

namespace citybus {

void WheelClock::FrameUpdate() {
    // Only the frozen value stops the wheels; a time scale of exactly 0 does not.
    if (m_scene->GetApp().GetTime().GetTimeScale() != WheelRotation::kFrozenTimeScale) ++m_frames;
}

void WheelClock::BeforeDraw() {
    for (WheelRotation* wheel : m_scene->FindObjectsOfType<WheelRotation>())
        wheel->wheelrotate();
}

} // namespace citybus
