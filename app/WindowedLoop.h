#pragma once

#include "app/ExitCode.h"
#include "platform/gl/PngWriter.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace citybus {

class Application;
class SdlInput;

/// How the windowed game runs; the command line fills it.
struct WindowOptions {
    int width = 1280; ///< px
    int height = 720; ///< px
    bool fullscreen = false;
    /// With vsync asked for but unavailable (Xvfb, some drivers) frames are capped at 60 per second;
    /// with it off they run free.
    bool vsync = true;
    int frames = -1;            ///< stop after this many frames; -1 runs until quit
    std::string screenshotPath; ///< save the last frame here as PNG; frames then default to 1
    /// > 0: every frame advances the game by this many seconds (screenshots, tests, the autopilot),
    /// and frames run back to back unless `paceFixedFrames`; 0: by the real time passed. A
    /// screenshot run without it uses 1/60 s.
    float fixedFrameSeconds = 0.0f;
    bool paceFixedFrames = false; ///< fixed frames wait for their time to pass, as at real speed
    std::string screenshotDir;    ///< where F12 saves screenshots (made when needed)
    std::optional<bool> shadows;  ///< unset: on, except on a software rasteriser
    /// The 3D view's size as a fraction of the window's; unset: 1.
    std::optional<float> renderScale;
    /// Samples a pixel of the 3D view's multisampling; unset: 4 on a GPU, none on a software rasteriser.
    std::optional<int> antialiasing;
    std::string title = "citybus";
    RgbaImage icon; ///< the window's icon; empty: none
    /// SDL controller mapping files (gamecontrollerdb.txt format), read where they exist.
    std::vector<std::string> gamepadMappingFiles;
    /// Called when the window gains (true) or loses (false) the keyboard focus, before that
    /// frame's update; the game opens its pause panel here while driving.
    std::function<void(bool focused)> onFocusChanged;
    /// Polled once a frame; true ends the loop (the game's signal watch).
    std::function<bool()> stopRequested;
    /// Called every frame just before and just after the Application's Step (autopilot, audio).
    std::function<void()> beforeStep;
    std::function<void()> afterStep;
};

/// The windowed frame: SDL events into Input and the widget pointer, the Application's Step
/// (whose draw hook renders the scene and the 2D layer), screenshots, then presenting. While the
/// picture stays the same and nobody touches anything, nothing is drawn and the game steps 30
/// times a second, so a still menu idles at a few percent of a core.
class WindowedLoop {
public:
    static constexpr int kExitOk = ToStatus(ExitCode::Ok);
    static constexpr int kExitNoWindow = ToStatus(ExitCode::NoWindow);
    static constexpr int kExitScreenshotFailed = ToStatus(ExitCode::ScreenshotFailed);
    static constexpr int kExitNoOpenGl = ToStatus(ExitCode::NoOpenGl);

    WindowedLoop(Application& app, WindowOptions options);
    ~WindowedLoop();
    WindowedLoop(const WindowedLoop&) = delete;
    WindowedLoop& operator=(const WindowedLoop&) = delete;

    /// Opens the window and the renderer; false (logged) when there is no display.
    bool Open();
    /// Why the last Open failed: kExitNoWindow or kExitNoOpenGl.
    int OpenFailure() const { return m_openFailure; }
    /// One frame of `frameSeconds`; false once the game should end (quit, window closed, stop).
    bool RunFrame(float frameSeconds);
    /// Frames until the end, paced; returns the process exit status.
    int Run();

    /// The next frame is drawn even if unchanged and kept; read it with LastCapture.
    void CaptureNextFrame() { m_capture = true; }
    const std::optional<RgbaImage>& LastCapture() const { return m_lastCapture; }
    /// Whether the last frame drew (it differed from the one before, or was forced).
    bool LastFrameDrew() const { return m_drew; }
    bool LastFrameHadInput() const { return m_activity; }
    /// For queueing real SDL events (tests, demos). Valid once open.
    SdlInput& GetInput();
    /// What the window shows now (tests of the settings). Valid once open.
    bool IsFullscreen() const;
    float RenderScale() const;
    /// Samples a pixel of the 3D view's multisampling; 0 when there is none.
    int Antialiasing() const;

private:
    struct Impl;
    void Draw(float frameSeconds);
    /// Fullscreen, vsync and render scale follow the GameSettings slot when they change there.
    void ApplyDisplaySettings();
    /// How long a frame that drew lasts at least: the frame cap, else 60 a second where vsync was
    /// asked for but is not available; unset: frames run free.
    std::optional<std::chrono::microseconds> FramePacing() const;

    struct DisplaySeen {
        bool fullscreen;
        bool vsync;
        int renderScale;
    };
    std::string ScreenshotPathNow() const;
    /// Shows a line at the bottom of the window for a few seconds.
    void ShowNotice(const std::string& text);

    Application* m_app;
    WindowOptions m_options;
    std::unique_ptr<Impl> m_impl;
    int m_openFailure = kExitNoWindow;
    std::optional<DisplaySeen> m_displaySeen;
    std::optional<std::chrono::steady_clock::time_point> m_noticeUntil;
    bool m_capture = false;
    bool m_forceDraw = true;
    bool m_drew = false;
    bool m_activity = false;
    std::string m_pendingScreenshot;
    std::optional<RgbaImage> m_lastCapture;
};

/// Runs the game in a window until it quits; returns the process exit status.
int RunWindowed(Application& app, const WindowOptions& options);

/// Renders `frames` frames of 1/60 s of the loaded scene in a `width` × `height` window and saves
/// the last as a PNG. False (logged) without a display or when the file cannot be written.
bool RenderSceneToPng(Application& app, const std::string& path, int frames, int width = 1280,
                      int height = 720);

} // namespace citybus
