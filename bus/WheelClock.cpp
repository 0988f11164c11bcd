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
    if (m_scene->ComponentsVersion() != m_wheelsVersion) {
        m_wheels = m_scene->FindObjectsOfType<WheelRotation>();
        m_wheelsVersion = m_scene->ComponentsVersion();
    }
    for (WheelRotation* wheel : m_wheels)
        wheel->wheelrotate();
}

} // namespace citybus
