#pragma once

#include <cstdint>

namespace citybus {

/// The game clock: scaled seconds since start, the frame's delta and the fixed-step clock.
class GameTime {
public:
    static constexpr float kFixedDeltaTime = 0.02f;     ///< s of scaled time per physics step
    static constexpr float kMaxFrameTime = 1.0f / 3.0f; ///< s; longer real frames are clamped

    /// Scaled seconds since start; during the fixed-step phase, the fixed clock.
    double Now() const { return m_inFixedStep ? m_fixedTime : m_time; }
    float GetTime() const { return static_cast<float>(Now()); }
    /// Scaled seconds of this frame; the fixed step inside the fixed phase.
    float GetDeltaTime() const { return m_inFixedStep ? kFixedDeltaTime : m_deltaTime; }
    float GetUnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float GetFixedDeltaTime() const { return kFixedDeltaTime; }
    float GetTimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    std::int64_t GetFrameCount() const { return m_frameCount; }
    double GetRealtimeSinceStartup() const { return m_realTime; }
    bool InFixedStep() const { return m_inFixedStep; }
    /// How far the clock has run past the last fixed step, in steps (0 up to 1): the blend of the
    /// last two steps' poses that is drawn.
    float GetFixedStepFraction() const {
        const double fraction = (m_time - m_fixedTime) / kFixedDeltaTime;
        return fraction <= 0.0 ? 0.0f : fraction >= 1.0 ? 1.0f : static_cast<float>(fraction);
    }

    /// Advances the clocks by one real frame; returns how many fixed steps are due.
    int BeginFrame(float realFrameSeconds);
    void BeginFixedStep() {
        m_fixedTime += kFixedDeltaTime;
        m_inFixedStep = true;
    }
    void EndFixedStep() { m_inFixedStep = false; }

private:
    double m_time = 0.0;
    double m_fixedTime = 0.0;
    double m_realTime = 0.0;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_timeScale = 1.0f;
    std::int64_t m_frameCount = 0;
    bool m_inFixedStep = false;
};

} // namespace citybus
