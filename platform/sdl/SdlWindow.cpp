/*
 * Opens an SDL window with an OpenGL context in stages and then wraps the calls made on it. Open
 * fills an Impl piece by piece, so giving up at any stage lets Impl's destructor undo just what
 * was reached. The SdlWindow is built only after the window and context exist, which is why its
 * methods use them without null checks.
 */
#include "platform/sdl/SdlWindow.h"

#include "platform/Logger.h"

#include <SDL.h>

namespace citybus {

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool subsystem = false;
    bool vsync = false;

    // The order matters: the context goes before its window, and the video subsystem last. Each is
    // tested because Open may return with only some of them made.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (subsystem) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// False when the variable is unset. The whole value has to equal the driver's name, in upper or
// lower case.
bool AskedForByName(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && SDL_strcasecmp(asked, driver) == 0;
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlWindowSettings& settings, Logger& log, Failure* failure) {
    Failure ignored = Failure::None;
    // Gives the code below a place to write the reason even when the caller passed no pointer.
    Failure& why = failure ? *failure : ignored;
    why = Failure::None;
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.Error(std::string("window: no video device (") + SDL_GetError() + ")");
        why = Failure::NoDisplay;
        return nullptr;
    }
    // Set only after a successful start, so that each start is matched by one quit.
    impl->subsystem = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcasecmp(driver, "offscreen") == 0 && !AskedForByName("offscreen")) {
        log.Error("window: no display (SDL fell back to its offscreen driver)");
        why = Failure::NoDisplay;
        return nullptr;
    }
    // SDL reads these when it creates the window and the context, so they have to be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // With high DPI allowed, the back buffer can have more pixels than the window has points, so
    // DrawableSize and WindowSize may differ.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
    if (!impl->window) {
        log.Error(std::string("window: cannot create it (") + SDL_GetError() + ")");
        why = Failure::NoWindow;
        return nullptr;
    }
    // Pixels of the wrong length are ignored instead of being read past their end: a 32 px icon
    // needs 32 * 32 * 4 = 4096 bytes.
    if (settings.iconSize > 0 &&
        settings.iconPixels.size() == static_cast<std::size_t>(settings.iconSize * settings.iconSize * 4)) {
        // The surface borrows iconPixels without copying them, so freeing it leaves the settings'
        // pixels alone.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(settings.iconPixels.data()), settings.iconSize, settings.iconSize, 32,
            settings.iconSize * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(impl->window, icon);
            SDL_FreeSurface(icon);
        }
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        // Copied at once, because later SDL calls may replace the error text.
        const std::string reason = SDL_GetError();
        log.Error("window: no OpenGL 3.3 core context (" + reason + ")");
        why = Failure::NoOpenGl;
        const std::string message = "citybus needs OpenGL 3.3 or newer, and this computer's graphics driver "
                                    "does not offer it.\n\nUpdating the graphics driver may help.\n\n(" +
                                    reason + ")";
        // Blocks until the player closes it; fails at once where no box can be shown.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "citybus cannot start", message.c_str(),
                                     impl->window) != 0)
            log.Info(std::string("window: no message box (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // SDL keeps the display awake by default; here that follows the game's keep-awake switch.
    SDL_EnableScreenSaver();
    // Without a real display (Xvfb, offscreen) the interval cannot be set; frames then run free.
    const bool intervalSet = SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) == 0;
    // True only when vsync was both asked for and granted.
    impl->vsync = settings.vsync && intervalSet;
    if (settings.vsync && !intervalSet)
        log.Info(std::string("window: vsync is not available here (") + SDL_GetError() + ")");
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
SdlWindow::~SdlWindow() = default;

SdlWindow::Size SdlWindow::DrawableSize() const {
    Size size;
    SDL_GL_GetDrawableSize(m_impl->window, &size.width, &size.height);
    return size;
}

SdlWindow::Size SdlWindow::WindowSize() const {
    Size size;
    SDL_GetWindowSize(m_impl->window, &size.width, &size.height);
    return size;
}

std::uint32_t SdlWindow::Id() const { return SDL_GetWindowID(m_impl->window); }

std::string SdlWindow::Driver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

bool SdlWindow::HasVsync() const { return m_impl->vsync; }

bool SdlWindow::SetVsync(bool vsync) {
    const bool set = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
    // The flag says whether vsync is on, the result whether the driver took the request: a granted
    // "off" stores false and returns true.
    m_impl->vsync = vsync && set;
    return set;
}

void SdlWindow::Present() { SDL_GL_SwapWindow(m_impl->window); }

void SdlWindow::SetKeepAwake(bool keepAwake) {
    if (keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool SdlWindow::IsFullscreen() const {
    // The desktop flag contains SDL's plain fullscreen bit, so either kind of fullscreen counts.
    return (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(m_impl->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

} // namespace citybus
