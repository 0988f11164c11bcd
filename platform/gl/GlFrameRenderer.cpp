#include "platform/gl/GlFrameRenderer.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/Texture2D.h"
#include "platform/ads/AdPlatform.h"
#include "platform/gl/GlFontBake.h"
#include "platform/gl/GlHeaders.h"
#include "platform/gl/GlMultisampleTarget.h"
#include "platform/gl/GlPictureCopy.h"
#include "platform/gl/GlRenderTarget.h"
#include "platform/gl/GlSceneRenderer.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/gl/GuiPainter.h"
#include "platform/gl/PointerRouter.h"
#include "platform/gl/SceneDrawList.h"
#include "platform/gl/WidgetLayout.h"
#include "platform/gl/WindowBackdrop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <string_view>
#include <utility>

namespace citybus {

namespace {

/// The 3D view's scale asked for, unset meaning full size, within what the renderer draws.
float RenderScaleOf(std::optional<float> asked) { return std::clamp(asked.value_or(1.0f), 0.25f, 1.0f); }

/// GL_RENDERER names of drivers that draw on the CPU.
constexpr std::array<std::string_view, 4> kSoftwareRasterisers{"llvmpipe", "softpipe", "SwiftShader",
                                                               "Software Rasterizer"};

template <class T> void AppendVector(FrameSignature& out, const ImVector<T>& values) {
    out.AppendBytes(values.Data, static_cast<std::size_t>(values.Size) * sizeof(T));
}

} // namespace

struct GlFrameRenderer::Impl {
    explicit Impl(Logger& logger) : log(&logger), textures(logger) {}
    ~Impl() {
        // GL objects go before the context that owns the ImGui backend's.
        scene.reset();
        glDeleteTextures(1, &fontTexture);
        if (context) {
            ImGui::SetCurrentContext(context);
            if (backend) ImGui_ImplOpenGL3_Shutdown();
            ImGui::DestroyContext(context);
        }
        fontAtlas.reset(); // shared with the context, which does not own it
    }

    bool Start(const GlFrameRenderer::Settings& settings, std::unique_ptr<GlFontBake> bake);
    void PaintNotice(ImDrawList& list, int width, int height);
    /// The 3D view's pixel size for a window; falls back to full size when no smaller buffer can be made.
    std::pair<int, int> SceneSize(int width, int height);
    void ReplaceFontTexture();
    void AppendGuiSignature(const ImDrawData& data, const GuiOverlay& overlay);

    Logger* log;
    std::unique_ptr<ImFontAtlas> fontAtlas;
    ImGuiContext* context = nullptr;
    GLuint fontTexture = 0;
    bool backend = false;
    GlTextureCache textures;
    GlPictureCopy pictureCopy; ///< before every render target, which it outlives
    std::unique_ptr<GlSceneRenderer> scene;
    float renderScale = 1.0f;
    bool software = false; ///< a CPU rasteriser: no shadow map, multisampling or blended mip levels
    std::string notice;    ///< a line shown at the bottom over everything; empty: none
    GlRenderTarget target{pictureCopy};
    int samples = 0; ///< of the 3D view's multisampling; 0: none
    GlMultisampleTarget multisampled;
    std::unique_ptr<GuiPainter> painter;
    SceneDrawList drawList;
    WidgetLayout widgets;
    FrameSignature signature; ///< the last frame's, until the next one's is written over it
    double clock = 0.0;       ///< s of frames seen, for the inset views' redraws
    bool drawnBefore = false; ///< a frame has been drawn since the start
};

void GlFrameRenderer::Impl::ReplaceFontTexture() {
    // The backend would widen the whole atlas to RGBA and upload that: it builds its objects
    // against a one-pixel stand-in instead, and ours (one channel: white, alpha from red) takes
    // the atlas's place. The atlas's pixels are freed once on the GPU side.
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas& atlas = *io.Fonts;
    {
        ImFontAtlas standIn;
        standIn.TexPixelsRGBA32 = static_cast<unsigned int*>(IM_ALLOC(sizeof(unsigned int)));
        *standIn.TexPixelsRGBA32 = 0;
        standIn.TexWidth = standIn.TexHeight = 1;
        io.Fonts = &standIn;
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        io.Fonts = &atlas;
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture)));
    atlas.ClearTexData();
}

bool GlFrameRenderer::Impl::Start(const GlFrameRenderer::Settings& settings,
                                  std::unique_ptr<GlFontBake> bake) {
    GlFontBake::Fonts fonts = bake ? bake->Take() : GlFontBake::BakeHere(settings.fontPath);
    if (fonts.fallback)
        log->Warning("render: font " + settings.fontPath + " is missing; using Dear ImGui's built-in font");
    fontAtlas = std::move(fonts.atlas);
    context = ImGui::CreateContext(fontAtlas.get());
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Round corners and circles within half a pixel of true (Dear ImGui's default is 0.3): the edge
    // fringe smooths them all the same, and every segment fewer is a triangle fewer to set up.
    ImGui::GetStyle().CircleTessellationMaxError = 0.5f;
    painter = std::make_unique<GuiPainter>(GuiPainter::Fonts{fonts.small, fonts.large});
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        log->Error("render: the Dear ImGui OpenGL backend did not start");
        return false;
    }
    backend = true;
    ReplaceFontTexture();
    const auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "?");
    };
    const std::string renderer = text(GL_RENDERER);
    software = std::any_of(kSoftwareRasterisers.begin(), kSoftwareRasterisers.end(),
                           [&](std::string_view name) { return renderer.find(name) != std::string::npos; });
    std::string error;
    GlSceneRenderer::Settings sceneSettings;
    sceneSettings.shadows = settings.shadows.value_or(!software);
    renderScale = RenderScaleOf(settings.renderScale);
    // Every texture read costs on the CPU: far surfaces take one texel of the nearest mip level.
    textures.SetBlendMipLevels(!software);
    const int asked = settings.antialiasing.value_or(software ? 0 : GlFrameRenderer::kGpuSamples);
    samples = asked >= 2 ? asked : 0;
    char scaleText[32];
    std::snprintf(scaleText, sizeof scaleText, "%.2f", static_cast<double>(renderScale));
    log->Info("render: OpenGL " + text(GL_VERSION) + " on " + renderer +
              (sceneSettings.shadows ? "" : ", no shadows") + ", 3D at " + scaleText + " of the window" +
              (samples ? ", " + std::to_string(samples) + "x MSAA" : ", no anti-aliasing"));
    scene = GlSceneRenderer::Create(textures, pictureCopy, sceneSettings, error);
    // The picture copy is built with the rest, even where nothing is drawn off screen yet (a
    // minimap later): a compile in the middle of play brings the driver's compiler back for a while.
    if (!scene || !pictureCopy.Build(error)) {
        log->Error("render: " + error);
        return false;
    }
    return true;
}

std::pair<int, int> GlFrameRenderer::Impl::SceneSize(int width, int height) {
    if (renderScale >= 1.0f) return {width, height};
    const auto scaled = [&](int pixels) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * renderScale)));
    };
    const std::pair<int, int> size{scaled(width), scaled(height)};
    std::string error;
    if (target.Resize(size.first, size.second, error)) return size;
    log->Warning("render: " + error + "; drawing the 3D view at full size");
    renderScale = 1.0f;
    return {width, height};
}

std::unique_ptr<GlFrameRenderer> GlFrameRenderer::Create(Logger& log, const Settings& settings,
                                                         std::unique_ptr<GlFontBake> fonts) {
    auto impl = std::make_unique<Impl>(log);
    if (!impl->Start(settings, std::move(fonts))) return nullptr;
    return std::unique_ptr<GlFrameRenderer>(new GlFrameRenderer(std::move(impl)));
}

GlFrameRenderer::GlFrameRenderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
GlFrameRenderer::~GlFrameRenderer() = default;

void GlFrameRenderer::Impl::AppendGuiSignature(const ImDrawData& data, const GuiOverlay& overlay) {
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        AppendVector(signature, list.VtxBuffer);
        AppendVector(signature, list.IdxBuffer);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            signature.Append(command.ClipRect);
            signature.Append(command.TextureId);
            signature.Append(command.VtxOffset);
            signature.Append(command.IdxOffset);
            signature.Append(command.ElemCount);
        }
    }
    // An image redrawn in place keeps its texture id; its version tells the change.
    for (const GuiOverlay::TextureDraw& draw : overlay.Draws())
        if (draw.texture) {
            signature.Append(draw.texture.get());
            signature.Append(draw.texture->Version());
        }
}

bool GlFrameRenderer::Draw(Application& app, const PointerRouter& pointer, int width, int height,
                           float deltaSeconds, bool force) {
    Impl& impl = *m_impl;
    // Every program is built at the start, yet a software driver keeps its GLSL compiler and the
    // library of built-in functions (about 6 MB) from then on, and brings them back when it makes
    // some draws' code: they go before each frame but the first (freeing them takes a millisecond
    // or so, which the first frame should not wait for). With nothing to let go of the call returns
    // at once.
    if (impl.drawnBefore) glReleaseShaderCompiler();
    const CanvasScale scale(width, height);
    const auto [sceneWidth, sceneHeight] = impl.SceneSize(width, height);
    impl.drawList.Collect(app.GetScene(), sceneWidth, sceneHeight);
    impl.widgets.Collect(app.GetScene(), scale);
    // A backdrop over the whole window hides the 3D view, or, letting it show through, is mixed
    // into the view's own pixels: a blended pass over every pixel fewer.
    const auto backdrop = WindowBackdrop::Find(impl.widgets, width, height);
    const bool hidden = backdrop && backdrop->color.a >= 1.0f;
    const bool veiled =
        backdrop && !hidden && GlSceneRenderer::TakesVeil(impl.drawList, sceneWidth, sceneHeight);
    const glm::vec4 veil = veiled ? backdrop->color : glm::vec4(0.0f);
    std::vector<AdOverlay> ads;
    if (app.HasSlot<AdPlatform>()) ads = AdPlatform::Of(app).Network().OnScreen();

    ImGui::SetCurrentContext(impl.context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DeltaTime = std::max(deltaSeconds, 1e-3f);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    impl.painter->PaintWidgets(list, impl.widgets, pointer, veiled ? backdrop->widget : nullptr);
    impl.painter->PaintOverlay(list, app.GetOverlay(), impl.textures);
    impl.painter->PaintAds(list, ads, scale);
    if (!impl.notice.empty()) impl.PaintNotice(*ImGui::GetForegroundDrawList(), width, height);
    ImGui::Render();
    ImDrawData& data = *ImGui::GetDrawData();

    impl.signature.Begin();
    impl.signature.Append(width);
    impl.signature.Append(height);
    impl.drawList.AppendSignature(impl.signature);
    impl.AppendGuiSignature(data, app.GetOverlay());
    impl.signature.Append(veil);
    impl.signature.Append(hidden);
    impl.clock += static_cast<double>(deltaSeconds);
    // An inset view kept from an earlier frame is redrawn once due, even in an otherwise still frame.
    const bool changed = impl.signature.End();
    if (!force && !changed && (hidden || !impl.scene->InsetDue(impl.clock))) return false;

    const bool full = sceneWidth == width && sceneHeight == height;
    std::string error;
    if (impl.samples && !impl.multisampled.Resize(sceneWidth, sceneHeight, impl.samples, error)) {
        impl.log->Warning("render: " + error + "; no anti-aliasing");
        impl.samples = 0;
    }
    impl.scene->SetVeil(veil);
    if (hidden) {
        // Nothing of the 3D view would be seen.
    } else if (impl.samples) {
        // Drawn with several samples a pixel, then averaged into the window or the stretched view.
        impl.multisampled.Bind();
        impl.scene->Draw(impl.drawList, sceneWidth, sceneHeight, impl.clock);
        impl.multisampled.ResolveInto(full ? 0 : impl.target.Framebuffer());
        if (!full) impl.target.BlitToWindow(width, height);
    } else if (full) {
        impl.scene->Draw(impl.drawList, width, height, impl.clock);
    } else {
        impl.target.Bind();
        impl.scene->Draw(impl.drawList, sceneWidth, sceneHeight, impl.clock);
        impl.target.BlitToWindow(width, height);
    }
    glViewport(0, 0, width, height);
    // A software rasteriser's threads start on the 3D view now, while this one sets up the 2D layer.
    glFlush();
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    impl.textures.DropUnused();
    impl.drawnBefore = true;
    return true;
}

void GlFrameRenderer::Impl::PaintNotice(ImDrawList& list, int width, int height) {
    const float fontSize = std::max(14.0f, static_cast<float>(height) / 40.0f);
    ImFont* font = ImGui::GetFont();
    const ImVec2 text = font->CalcTextSizeA(fontSize, static_cast<float>(width), 0.0f, notice.c_str());
    const float pad = fontSize * 0.5f;
    const ImVec2 low((static_cast<float>(width) - text.x) * 0.5f - pad,
                     static_cast<float>(height) - text.y - 3.0f * pad);
    const ImVec2 high(low.x + text.x + 2.0f * pad, low.y + text.y + 2.0f * pad);
    list.AddRectFilled(low, high, IM_COL32(10, 14, 20, 220), pad);
    list.AddText(font, fontSize, ImVec2(low.x + pad, low.y + pad), IM_COL32(255, 210, 64, 255),
                 notice.c_str());
}

void GlFrameRenderer::SetNotice(std::string text) { m_impl->notice = std::move(text); }

void GlFrameRenderer::SetRenderScale(std::optional<float> scale) {
    m_impl->renderScale = RenderScaleOf(scale);
}

float GlFrameRenderer::RenderScale() const { return m_impl->renderScale; }

int GlFrameRenderer::Antialiasing() const { return m_impl->samples; }

RgbaImage GlFrameRenderer::ReadPixels(int width, int height) const {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width * height * 4));
    std::vector<std::uint8_t> bottomUp(image.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(
            bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)),
            row, image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    // The screen is opaque, whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

} // namespace citybus
