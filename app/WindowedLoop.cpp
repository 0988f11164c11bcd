/*
 * Runs the game in a window: Run opens it if needed, then calls RunFrame until the frame count, a
 * quit or a stop request ends the loop. RunFrame polls events, applies settings, routes pointers
 * and steps the application, whose draw hook calls back into Draw. The result comes back in
 * m_drew, which decides whether pixels are read, whether the picture is presented and whether Run
 * may idle. Requests to redraw gather in m_forceDraw, which is cleared only after presenting, so
 * one made while the window is minimised is kept.
 */
#include "app/WindowedLoop.h"

#include "app/FreedHeap.h"
#include "app/ScreenshotName.h"
#include "platform/Application.h"
#include "platform/KeyBindings.h"
#include "platform/gl/CanvasScale.h"
#include "platform/gl/GlFontBake.h"
#include "platform/gl/GlFrameRenderer.h"
#include "platform/gl/PointerRouter.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"
#include "state/GameSettings.h"
#include "state/SettingKeys.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace citybus {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kScreenshotFrameSeconds = 1.0f / 60.0f;
/// Between steps while nothing moves on screen and nobody touches anything: 15 a second. Input
/// ends the wait at once, so this only paces what changes by itself (timers, a notice's end).
constexpr std::chrono::microseconds kIdleFrame(66667);
/// How long the notice of a saved screenshot stays.
constexpr std::chrono::seconds kNoticeTime(3);
/// Between frames when vsync was asked for but is not available: 60 a second.
constexpr std::chrono::microseconds kCappedFrame(16667);

} // namespace

// Keeps the window, input and renderer types out of the header.
struct WindowedLoop::Impl {
    explicit Impl(Application& app) : pointer(app) {}

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<GlFrameRenderer> renderer;
    PointerRouter pointer;
    // Set by RunFrame before the step, so that Draw and the later pixel read use the same size,
    // and compared in the next frame to notice a resize.
    SdlWindow::Size size;
    // The last value handed to the window, which is told only about changes.
    bool keepAwake = false;
    FreedHeap freedHeap;
};

WindowedLoop::WindowedLoop(Application& app, WindowOptions options)
    : m_app(&app), m_options(std::move(options)), m_impl(std::make_unique<Impl>(app)) {
    // A screenshot is taken of the last frame, so the run must have one: an endless count of -1
    // becomes 1. A count or fixed step given by the caller is kept.
    if (!m_options.screenshotPath.empty()) {
        if (m_options.frames < 0) m_options.frames = 1;
        if (m_options.fixedFrameSeconds <= 0.0f) m_options.fixedFrameSeconds = kScreenshotFrameSeconds;
    }
}

WindowedLoop::~WindowedLoop() {
    // The hook points at this loop; the renderer's GL objects go before the window's context.
    m_app->SetDrawHook(nullptr);
    m_impl->renderer.reset();
    m_impl->input.reset();
    m_impl->window.reset();
}

bool WindowedLoop::Open() {
    SdlWindowSettings settings;
    settings.width = m_options.width;
    settings.height = m_options.height;
    settings.fullscreen = m_options.fullscreen;
    settings.vsync = m_options.vsync;
    settings.title = m_options.title;
    // The window settings carry a single edge length, so only a square image is passed on; an
    // empty or oblong one leaves the icon unset.
    if (m_options.icon.width > 0 && m_options.icon.width == m_options.icon.height) {
        settings.iconSize = m_options.icon.width;
        settings.iconPixels = m_options.icon.pixels;
    }
    Logger& log = m_app->GetLog();
    GlFrameRenderer::Settings renderSettings;
    renderSettings.shadows = m_options.shadows;
    renderSettings.renderScale = m_options.renderScale;
    renderSettings.antialiasing = m_options.antialiasing;
    // The glyphs are rasterised beside the window's opening, which mostly waits on the driver.
    auto fonts = std::make_unique<GlFontBake>(renderSettings.fontPath);
    SdlWindow::Failure failure = SdlWindow::Failure::None;
    m_impl->window = SdlWindow::Open(settings, log, &failure);
    if (!m_impl->window) {
        m_openFailure = failure == SdlWindow::Failure::NoOpenGl ? kExitNoOpenGl : kExitNoWindow;
        return false;
    }
    m_impl->renderer = GlFrameRenderer::Create(log, renderSettings, std::move(fonts));
    if (!m_impl->renderer) {
        // Run takes a set window as the sign that Open has succeeded, so none may stay behind
        // without a renderer.
        m_impl->window.reset();
        return false;
    }
    // The input and the draw hook come last, so a failed Open leaves neither in place.
    m_impl->input = std::make_unique<SdlInput>(m_app->GetInput(), *m_impl->window);
    m_app->SetDrawHook([this] { Draw(m_app->GetTime().GetUnscaledDeltaTime()); });
    const SdlWindow::Size size = m_impl->window->DrawableSize();
    log.Info("window: " + std::to_string(size.width) + "x" + std::to_string(size.height) + " on " +
             m_impl->window->Driver());
    return true;
}

SdlInput& WindowedLoop::GetInput() { return *m_impl->input; }
bool WindowedLoop::IsFullscreen() const { return m_impl->window->IsFullscreen(); }
float WindowedLoop::RenderScale() const { return m_impl->renderer->RenderScale(); }
int WindowedLoop::Antialiasing() const { return m_impl->renderer->Antialiasing(); }

void WindowedLoop::Draw(float frameSeconds) {
    const SdlWindow::Size size = m_impl->size;
    m_drew = false;
    // Minimised: nothing to draw into.
    if (size.width <= 0 || size.height <= 0) return;
    // The renderer may skip a picture that has not changed. A capture or a pending screenshot
    // needs fresh pixels, so both take that choice away.
    const bool force = m_forceDraw || m_capture || !m_pendingScreenshot.empty();
    m_drew = m_impl->renderer->Draw(*m_app, m_impl->pointer, size.width, size.height, frameSeconds, force);
}

std::string WindowedLoop::ScreenshotPathNow() const {
    const std::string dir = m_options.screenshotDir.empty() ? "." : m_options.screenshotDir;
    // An error is not handled here; if the directory is missing, writing the file fails and
    // RunFrame reports that.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return UniqueScreenshotPath(dir, std::chrono::system_clock::now());
}

bool WindowedLoop::RunFrame(float frameSeconds) {
    Impl& impl = *m_impl;
    // The settings screen rebinds keys through this slot.
    impl.input->SetBindings(m_app->Slot<KeyBindings>());
    const WindowEvents events = impl.input->Poll();
    // Checked once a frame, so while idling the notice can outlast its time by about one idle
    // step. The forced draw removes the text even when nothing else has changed.
    if (m_noticeUntil && Clock::now() >= *m_noticeUntil) {
        impl.renderer->SetNotice("");
        m_noticeUntil.reset();
        m_forceDraw = true;
    }
    m_activity = events.activity;
    // Returns before the step, so the game does not advance or draw in this frame.
    if (events.quit) {
        m_app->Quit();
        return false;
    }
    if (events.toggleFullscreen) {
        // F11 is the settings screen's switch too, and is kept like it.
        GameSettings& settings = m_app->Slot<GameSettings>();
        settings.fullscreen = !impl.window->IsFullscreen();
        m_app->GetPrefs().SetInt(keys::kFullscreen, settings.fullscreen ? 1 : 0);
    }
    ApplyDisplaySettings();
    if (events.screenshot) m_pendingScreenshot = ScreenshotPathNow();
    if (events.redraw) m_forceDraw = true;
    if (events.focus) {
        // A press held at this moment is cancelled, since its release may go to another window.
        if (!*events.focus) impl.pointer.CancelAll();
        if (m_options.onFocusChanged) m_options.onFocusChanged(*events.focus);
    }

    const bool keepAwake = m_app->GetInput().GetKeepScreenAwake();
    if (keepAwake != impl.keepAwake) impl.window->SetKeepAwake(keepAwake);
    impl.keepAwake = keepAwake;

    const SdlWindow::Size size = impl.window->DrawableSize();
    if (size.width != impl.size.width || size.height != impl.size.height) m_forceDraw = true;
    impl.size = size;
    // A minimised window reports no area; the input then keeps the last real size.
    if (size.width > 0 && size.height > 0) m_app->GetInput().SetScreenSize(size.width, size.height);

    // Refreshed before the events are routed, so they meet the scale of the current window size.
    impl.pointer.Refresh(CanvasScale(size.width, size.height));
    for (const PointerEvent& event : events.pointers) {
        switch (event.type) {
        case PointerEvent::Type::Move: impl.pointer.Move(event.pointer, event.position); break;
        case PointerEvent::Type::Down: impl.pointer.Down(event.pointer, event.position); break;
        case PointerEvent::Type::Up: impl.pointer.Up(event.pointer, event.position); break;
        case PointerEvent::Type::Leave: impl.pointer.Leave(event.pointer); break;
        }
    }

    // Draw runs only when the step calls the hook. Without this reset, a true left from the frame
    // before would present and capture a picture that was not drawn.
    m_drew = false;
    if (m_options.beforeStep) m_options.beforeStep();
    m_app->Step(frameSeconds); // draws through the hook
    if (m_options.afterStep) m_options.afterStep();

    // The pixels are read before presenting, because a buffer swap leaves the back buffer
    // undefined. If nothing was drawn, both requests stay pending for a later frame.
    if (m_drew && (m_capture || !m_pendingScreenshot.empty())) {
        RgbaImage image = impl.renderer->ReadPixels(size.width, size.height);
        if (!m_pendingScreenshot.empty()) {
            const bool written = PngWriter::Write(m_pendingScreenshot, image);
            if (written)
                m_app->GetLog().Info("screenshot: " + m_pendingScreenshot);
            else
                m_app->GetLog().Error("screenshot: cannot write " + m_pendingScreenshot);
            // The pixels have been read by now, so this notice is not part of the picture it
            // reports.
            ShowNotice(written ? "Screenshot saved: " + m_pendingScreenshot
                               : "Screenshot not saved: cannot write " + m_pendingScreenshot);
            m_pendingScreenshot.clear();
        }
        // One read serves both requests: the file is written first, then the image is moved away.
        if (m_capture) m_lastCapture = std::move(image);
        m_capture = false;
    }
    if (m_drew) {
        impl.window->Present();
        m_forceDraw = false;
    }
    impl.freedHeap.Tick();
    // Tested after presenting, so the picture of the step that asked to quit is still shown.
    if (m_app->IsQuitRequested()) return false;
    return !(m_options.stopRequested && m_options.stopRequested());
}

// A second notice replaces the first and starts the full time again.
void WindowedLoop::ShowNotice(const std::string& text) {
    m_impl->renderer->SetNotice(text);
    m_noticeUntil = Clock::now() + kNoticeTime;
    m_forceDraw = true;
}

void WindowedLoop::ApplyDisplaySettings() {
    Impl& impl = *m_impl;
    const GameSettings& settings = m_app->Slot<GameSettings>();
    const DisplaySeen now{settings.fullscreen, settings.vsync, settings.renderScale};
    // Only changes count: the command line's choices stand until the player changes a setting.
    if (m_displaySeen && now.fullscreen != m_displaySeen->fullscreen &&
        now.fullscreen != impl.window->IsFullscreen()) {
        impl.window->SetFullscreen(now.fullscreen);
        m_forceDraw = true;
    }
    if (m_displaySeen && now.vsync != m_displaySeen->vsync) {
        // FramePacing reads this copy, so it has to follow the setting along with the window.
        m_options.vsync = now.vsync;
        impl.window->SetVsync(now.vsync);
    }
    // The setting is a percentage and the renderer takes a fraction: 75 becomes 0.75, while 0 or
    // less passes an unset value.
    if (m_displaySeen && now.renderScale != m_displaySeen->renderScale) {
        impl.renderer->SetRenderScale(now.renderScale > 0 ? std::optional<float>(now.renderScale / 100.0f)
                                                          : std::nullopt);
        m_forceDraw = true;
    }
    // The first call finds nothing to compare with and only records the values.
    m_displaySeen = now;
}

// A positive cap wins over the vsync fallback. The division drops the remainder: a cap of 144
// gives 6944 µs.
std::optional<std::chrono::microseconds> WindowedLoop::FramePacing() const {
    const int cap = m_app->Slot<GameSettings>().frameCap;
    if (cap > 0) return std::chrono::microseconds(1000000 / cap);
    if (m_options.vsync && !m_impl->window->HasVsync()) return kCappedFrame;
    return std::nullopt;
}

int WindowedLoop::Run() {
    if (!m_impl->window && !Open()) return m_openFailure;
    const bool fixed = m_options.fixedFrameSeconds > 0.0f;
    // Taken after opening, so the first frame's real time is close to zero and does not include
    // the wait for the window.
    Clock::time_point last = Clock::now();
    for (int frame = 0; m_options.frames < 0 || frame < m_options.frames; ++frame) {
        const Clock::time_point start = Clock::now();
        const float realSeconds = std::chrono::duration<float>(start - last).count();
        last = start;
        const bool lastFrame = m_options.frames >= 0 && frame + 1 == m_options.frames;
        // Must come before RunFrame, as the request forces the draw and the pixel read. With
        // frames at 3 this happens when frame is 2.
        if (lastFrame && !m_options.screenshotPath.empty()) CaptureNextFrame();
        if (!RunFrame(fixed ? m_options.fixedFrameSeconds : realSeconds)) break;
        // Controllers are looked for once the first frame is on screen: the scan takes time.
        if (frame == 0) {
            m_app->GetLog().Info("window: first frame shown");
            m_impl->input->EnableGamepads(m_options.gamepadMappingFiles, m_app->GetLog());
        }
        if (fixed) {
            // The wait counts from the frame's start, so the time spent working is part of it.
            if (m_options.paceFixedFrames)
                std::this_thread::sleep_until(start +
                                              std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<float>(m_options.fixedFrameSeconds)));
            continue;
        }
        // Idles only when the frame neither drew nor saw input. Work already done is subtracted:
        // after 10 ms, 56.667 ms remain and are rounded up to 57. Otherwise FramePacing sets the
        // frame's length, also from its start.
        if (!m_drew && !m_activity)
            m_impl->input->WaitForEvent(
                std::chrono::ceil<std::chrono::milliseconds>(start + kIdleFrame - Clock::now()));
        else if (const auto pacing = FramePacing())
            std::this_thread::sleep_until(start + *pacing);
    }
    m_app->Flush();
    if (m_options.screenshotPath.empty()) return kExitOk;
    // The capture can be unset when the run ended before its last frame or that frame drew
    // nothing; this counts as a failed screenshot too.
    if (!m_lastCapture || !PngWriter::Write(m_options.screenshotPath, *m_lastCapture)) {
        m_app->GetLog().Error("screenshot: cannot write " + m_options.screenshotPath);
        return kExitScreenshotFailed;
    }
    m_app->GetLog().Info("screenshot: " + m_options.screenshotPath);
    return kExitOk;
}

// The loop works on its own copy of the options, which its constructor completes, and closes the
// window when it goes out of scope.
int RunWindowed(Application& app, const WindowOptions& options) {
    WindowedLoop loop(app, options);
    return loop.Run();
}

bool RenderSceneToPng(Application& app, const std::string& path, int frames, int width, int height) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    // A count of 0 would run no frame and leave nothing to save.
    options.frames = frames > 0 ? frames : 1;
    // Setting the path also makes the constructor choose the fixed step of 1/60 s, so the result
    // does not depend on how fast frames are drawn.
    options.screenshotPath = path;
    return RunWindowed(app, options) == WindowedLoop::kExitOk;
}

} // namespace citybus
