#pragma once

namespace citybus {

/// Per-frame input edges and screen facts. Frontends report presses between frames; the frame's
/// input phase latches them so every component sees the same edge for the whole frame.
class Input {
public:
    bool GetBackKeyDown() const { return m_backKeyDown; }
    void PressBackKey() { m_backPending = true; }

    int GetScreenWidth() const { return m_screenWidth; }
    int GetScreenHeight() const { return m_screenHeight; }
    void SetScreenSize(int width, int height) {
        m_screenWidth = width;
        m_screenHeight = height;
    }

    bool GetKeepScreenAwake() const { return m_keepAwake; }
    void SetKeepScreenAwake(bool keepAwake) { m_keepAwake = keepAwake; }

    void LatchEdges() {
        m_backKeyDown = m_backPending;
        m_backPending = false;
    }
    void ClearEdges() { m_backKeyDown = false; }

private:
    bool m_backKeyDown = false;
    bool m_backPending = false;
    bool m_keepAwake = false;
    int m_screenWidth = 1280;
    int m_screenHeight = 720;
};

} // namespace citybus
