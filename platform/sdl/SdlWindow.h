#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace citybus {

class Logger;

struct SdlWindowSettings {
    int width = 1280; ///< px
    int height = 720; ///< px
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "citybus";
    int iconSize = 0;                     ///< px; 0: no window icon
    std::vector<std::uint8_t> iconPixels; ///< iconSize² RGBA8 pixels, rows from the top
};

/// A resizable SDL window with an OpenGL 3.3 core context made current on this thread.
class SdlWindow {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };

    enum class Failure {
        None,
        NoDisplay, ///< no X11 or Wayland display (and no video driver asked for by name)
        NoWindow,  ///< the display refused the window
        NoOpenGl,  ///< no OpenGL 3.3 core context; the player was told in a message box
    };

    /// Null, with the reason logged and stored in `failure`, when there is no display or no
    /// suitable GL context. SDL's offscreen driver counts as a display only when SDL_VIDEODRIVER
    /// names it: otherwise a game started without one would run on, invisible.
    static std::unique_ptr<SdlWindow> Open(const SdlWindowSettings& settings, Logger& log,
                                           Failure* failure = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// The back buffer in pixels.
    Size DrawableSize() const;
    /// The window in SDL's event coordinates (points; equal to pixels unless the display scales).
    Size WindowSize() const;
    std::uint32_t Id() const;
    /// The video driver in use ("x11", "wayland", "offscreen", …).
    std::string Driver() const;

    /// Whether presenting waits for the display's refresh.
    bool HasVsync() const;
    /// Asks for vsync on or off; false when the driver cannot (HasVsync stays false then).
    bool SetVsync(bool vsync);
    void Present();
    /// Whether the screen saver and display sleep stay off while the game runs.
    void SetKeepAwake(bool keepAwake);
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace citybus
