#include "platform/GameTime.h"

#include <algorithm>

namespace citybus {

int GameTime::BeginFrame(float realFrameSeconds) {
    const float real = std::clamp(realFrameSeconds, 0.0f, kMaxFrameTime);
    ++m_frameCount;
    m_realTime += real;
    m_unscaledDeltaTime = real;
    m_deltaTime = real * m_timeScale;
    m_time += static_cast<double>(real) * static_cast<double>(m_timeScale);
    // Steps are counted against the clock, not accumulated, so rounding never drifts.
    constexpr double kSlack = 1e-9;
    int steps = 0;
    double fixed = m_fixedTime;
    while (fixed + kFixedDeltaTime <= m_time + kSlack) {
        fixed += kFixedDeltaTime;
        ++steps;
    }
    return steps;
}

} // namespace citybus
