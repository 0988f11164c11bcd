#include "platform/gl/GlSceneRenderer.h"

#include "platform/gl/GlTextureCache.h"
#include "platform/gl/SceneDrawList.h"
#include "platform/gl/SceneShaders.h"
#include "platform/render/TextureCatalog.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <optional>

namespace citybus {

namespace {

constexpr glm::vec4 kNoCamera{0.08f, 0.08f, 0.09f, 1.0f};
constexpr std::array<PrimitiveType, 5> kTypes{PrimitiveType::Box, PrimitiveType::Cylinder,
                                              PrimitiveType::Plane, PrimitiveType::Quad,
                                              PrimitiveType::Sphere};

std::size_t MeshIndex(PrimitiveType type) { return static_cast<std::size_t>(type); }
bool IsOrthographic(const SceneView& view) { return view.projection[3][3] == 1.0f; }
bool IsPlain(const std::string& texture) { return texture.empty() || texture == TextureCatalog::kWhite; }

/// The last camera in drawing order whose view fills `window`, if any.
std::optional<std::size_t> LastFilling(const SceneDrawList& list, const glm::ivec4& window) {
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < list.Cameras().size(); ++i)
        if (list.Cameras()[i].viewport == window) last = i;
    return last;
}

} // namespace

std::unique_ptr<GlSceneRenderer> GlSceneRenderer::Create(GlTextureCache& textures, GlPictureCopy& copy,
                                                         Settings settings, std::string& error) {
    std::unique_ptr<GlSceneRenderer> renderer(new GlSceneRenderer(textures, copy, settings));
    if (!renderer->Build(error)) return nullptr;
    return renderer;
}

GlSceneRenderer::~GlSceneRenderer() { glDeleteBuffers(1, &m_instanceBuffer); }

bool GlSceneRenderer::Build(std::string& error) {
    if (!m_textured.Build(true, m_settings.shadows, false, error)) return false;
    if (!m_untextured.Build(false, m_settings.shadows, true, error)) return false;
    // Each linked program holds about a megabyte in a software driver and costs a code generation
    // on its first draw: untextured primitives share the models' program, reading white as their
    // vertex colour (a primitive's mesh has no colours, so the attribute's constant value applies).
    glVertexAttrib4f(GlMesh::kVertexColor, 1.0f, 1.0f, 1.0f, 1.0f);
    if (!m_sky.Build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    m_skyViewProjection = m_sky.Uniform("uViewProjection");
    m_skyEye = m_sky.Uniform("uEye");
    m_skyTexture = m_sky.Uniform("uSky");
    m_skyTint = m_sky.Uniform("uTint");
    m_skyFog = m_sky.Uniform("uFog");
    m_skyFogColor = m_sky.Uniform("uFogColor");
    m_skyVeil = m_sky.Uniform("uVeil");
    if (!m_settings.shadows) {
        if (!m_blob.Build(shaders::kBlobVertex, shaders::kBlobFragment, error)) return false;
        m_blobViewProjection = m_blob.Uniform("uViewProjection");
        m_blobEye = m_blob.Uniform("uEye");
        m_blobViewDirection = m_blob.Uniform("uViewDirection");
        m_blobFog = m_blob.Uniform("uFog");
        m_blobFogRange = m_blob.Uniform("uFogRange");
        m_blobVeil = m_blob.Uniform("uVeilShare");
    }
    // Each program holds its compiled code in the driver: the shadow pass's only where it runs.
    if (m_settings.shadows) {
        if (!m_shadowDepth.Build(shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
        if (!m_shadowMap.Build(m_settings.shadowMapSize, error)) return false;
        m_lightViewProjection = m_shadowDepth.Uniform("uLightViewProjection");
    }
    for (PrimitiveType type : kTypes)
        m_meshes[MeshIndex(type)] = std::make_unique<GlMesh>(PrimitiveMesh::Build(type));
    glGenBuffers(1, &m_instanceBuffer);
    return true;
}

glm::vec4 GlSceneRenderer::Veiled(const glm::vec4& colour) const {
    return {glm::mix(glm::vec3(colour), glm::vec3(m_veil), m_veil.a), colour.a};
}

void GlSceneRenderer::Upload() {
    const std::size_t bytes = m_staging.size() * sizeof(MeshInstance);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    if (bytes > m_instanceCapacity) m_instanceCapacity = bytes + bytes / 2;
    // A fresh store each frame lets the driver keep the last frame's copy in flight.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_staging.data());
}

void GlSceneRenderer::DrawRange(const DrawBatch& batch, const VisibleInstances::Range& range) {
    if (range.count == 0) return;
    const GlMesh& mesh = batch.IsModel() ? m_models.For(batch.model) : *m_meshes[MeshIndex(batch.mesh)];
    mesh.DrawInstanced(m_instanceBuffer, range.first * sizeof(MeshInstance), range.count);
}

bool GlSceneRenderer::InsetNeedsDrawing(std::size_t index, const SceneView& view, double clock) {
    if (m_settings.insetSeconds <= 0.0) return true;
    if (m_insets.size() <= index) m_insets.resize(index + 1);
    if (!m_insets[index]) m_insets[index] = std::make_unique<Inset>(*m_copy);
    const Inset& inset = *m_insets[index];
    return !inset.drawn || inset.viewport != view.viewport ||
           clock - inset.drawnAt >= m_settings.insetSeconds;
}

bool GlSceneRenderer::TakesVeil(const SceneDrawList& list, int width, int height) {
    const glm::ivec4 window(0, 0, width, height);
    const bool filling = std::all_of(list.Cameras().begin(), list.Cameras().end(),
                                     [&](const SceneView& view) { return view.viewport == window; });
    // A textured surface is lit and fogged per pixel: the veil would cost every pixel there.
    const bool plain = std::all_of(list.Batches().begin(), list.Batches().end(), [](const DrawBatch& batch) {
        return batch.IsModel() || IsPlain(batch.texture);
    });
    return filling && plain;
}

bool GlSceneRenderer::InsetDue(double clock) const {
    return std::any_of(m_insets.begin(), m_insets.end(), [&](const std::unique_ptr<Inset>& inset) {
        return inset && inset->stale && clock - inset->drawnAt >= m_settings.insetSeconds;
    });
}

void GlSceneRenderer::Draw(const SceneDrawList& list, int width, int height, double clock) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    const glm::ivec4 window(0, 0, width, height);
    // A camera filling the window paints every pixel of it (its sky or clear colour under the
    // meshes): the window-filling cameras drawn before the last one would never be seen (the
    // menu's own view lies under the showroom's) and are not drawn at all, and the window needs no
    // clear, which costs a pass over every pixel in software.
    const std::optional<std::size_t> filling = LastFilling(list, window);
    if (!filling) {
        const glm::vec4 clear = Veiled(kNoCamera);
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (list.Cameras().empty()) return;

    // Every view drawn this frame has its visible instances go up in one upload; an inset kept
    // from an earlier frame needs none.
    m_staging.clear();
    const SceneView* main = list.MainCamera();
    const bool shadows = m_settings.shadows && main;
    const glm::mat4 light = shadows ? m_shadowMap.LightViewProjection(*main) : glm::mat4(1.0f);
    if (shadows) m_shadowCasters.Gather(list, light, true, m_staging);
    m_cameraViews.resize(list.Cameras().size());
    std::vector<bool> drawNow(list.Cameras().size(), true);
    for (std::size_t i = 0; i < list.Cameras().size(); ++i) {
        const SceneView& view = list.Cameras()[i];
        drawNow[i] = view.viewport == window ? i == filling : InsetNeedsDrawing(i, view, clock);
        if (!drawNow[i]) continue;
        // Past the end of the fog everything is fog colour: the fog's end is the draw distance.
        const float drawDistance = list.fog && !IsOrthographic(view) ? list.fogEnd : 0.0f;
        m_cameraViews[i].Gather(list, view.projection * view.view, false, m_staging, view.position,
                                drawDistance);
        // What is near but out of view (behind the camera) keeps its copy: a look back is not made again.
        for (std::size_t b = 0; b < list.Batches().size(); ++b)
            if (m_cameraViews[i].Ranges()[b].inReach && list.Batches()[b].IsModel())
                m_models.Keep(list.Batches()[b].model.get());
    }
    m_blobRange = {m_staging.size(), 0};
    if (!m_settings.shadows) {
        m_staging.insert(m_staging.end(), list.Blobs().begin(), list.Blobs().end());
        m_blobRange.count = list.Blobs().size();
    }
    // The sky ball sits at the origin; its view's projection places it round the eye.
    m_skyInstance = m_staging.size();
    if (!list.skyTexture.empty()) {
        m_skyDome.Prepare(list, !m_drawnBefore); // later frames colour it by the sky's own program
        m_staging.emplace_back();
    }
    Upload();

    if (shadows) DrawShadowMap(list, light);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    const glm::mat4 shadowMatrix = shadows ? GlShadowMap::TextureMatrix(light) : glm::mat4(0.0f);
    std::string error;
    for (std::size_t i = 0; i < list.Cameras().size(); ++i) {
        const glm::ivec4 vp = list.Cameras()[i].viewport;
        if (vp == window || m_settings.insetSeconds <= 0.0) {
            if (vp == window && !drawNow[i]) continue;
            DrawCamera(list, i, shadowMatrix, vp, vp == window);
            continue;
        }
        Inset& inset = *m_insets[i];
        if (drawNow[i]) {
            if (!inset.picture.Resize(vp.z, vp.w, error)) {
                // No off-screen buffer: drawn in place every frame.
                DrawCamera(list, i, shadowMatrix, vp, false);
                continue;
            }
            inset.picture.Bind();
            DrawCamera(list, i, shadowMatrix, glm::ivec4(0, 0, vp.z, vp.w), true);
            inset.viewport = vp;
            inset.drawnAt = clock;
            inset.drawn = true;
            inset.stale = false;
        } else {
            inset.stale = true;
        }
        inset.picture.DrawInto(static_cast<GLuint>(target), vp.x, vp.y, vp.z, vp.w);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    m_models.EndFrame();
    m_drawnBefore = true;
}

void GlSceneRenderer::DrawShadowMap(const SceneDrawList& list, const glm::mat4& lightViewProjection) {
    m_shadowMap.Begin();
    m_shadowDepth.Use();
    glUniformMatrix4fv(m_lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    for (std::size_t i = 0; i < list.Batches().size(); ++i) {
        // The light's view is not mirrored: outward faces wind counter-clockwise.
        glFrontFace(list.Batches()[i].mirrored ? GL_CW : GL_CCW);
        DrawRange(list.Batches()[i], m_shadowCasters.Ranges()[i]);
    }
    m_shadowMap.End();
}

void GlSceneRenderer::DrawCamera(const SceneDrawList& list, std::size_t camera, const glm::mat4& shadowMatrix,
                                 const glm::ivec4& vp, bool whole) {
    const SceneView& view = list.Cameras()[camera];
    glViewport(vp.x, vp.y, vp.z, vp.w);
    // A scissored clear is a slow path in software; a camera filling the target needs none.
    if (whole) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
    }
    // The sky, drawn after the opaque meshes and just in front of the far plane, covers whatever
    // they leave. In fog everything below
    // the horizon that the ground leaves is fog colour: the clear paints it, and only the half of
    // the sky above is drawn, a pass over half the pixels fewer.
    const bool sky = !list.skyTexture.empty();
    const bool clearBelow = sky && list.fog;
    const glm::vec4 clear = Veiled(clearBelow ? glm::vec4(glm::vec3(list.fogColor), 1.0f) : view.background);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(sky && !clearBelow ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap.Texture());
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawBatches(list, view, m_cameraViews[camera], shadowMatrix, false);
    if (sky) DrawSky(list, view);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (m_blobRange.count > 0 && !IsOrthographic(view)) DrawBlobs(list, view);
    DrawBatches(list, view, m_cameraViews[camera], shadowMatrix, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlSceneRenderer::DrawBatches(const SceneDrawList& list, const SceneView& view,
                                  const VisibleInstances& visible, const glm::mat4& shadowMatrix,
                                  bool transparent) {
    const GlMeshProgram* current = nullptr;
    for (std::size_t i = 0; i < list.Batches().size(); ++i) {
        const DrawBatch& batch = list.Batches()[i];
        if (batch.transparent != transparent || visible.Ranges()[i].count == 0) continue;
        const bool plain = batch.IsModel() || IsPlain(batch.texture);
        const GlMeshProgram& program = plain ? m_untextured : m_textured;
        if (current != &program) {
            program.BeginView(list, view, shadowMatrix, m_veil);
            current = &program;
        }
        if (!plain) {
            const GlTextureCache::Entry& texture = m_textures->Named(batch.texture);
            glBindTexture(GL_TEXTURE_2D, texture.id);
            program.SetTileMetres(texture.tileMetres);
        }
        // The view's Z flip mirrors the picture, so outward faces wind clockwise on screen;
        // a mirrored instance turns that round once more.
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        DrawRange(batch, visible.Ranges()[i]);
    }
    glFrontFace(GL_CCW);
}

void GlSceneRenderer::DrawBlobs(const SceneDrawList& list, const SceneView& view) {
    m_blob.Use();
    const glm::mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(m_blobViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(m_blobEye, 1, glm::value_ptr(view.position));
    glUniform3fv(m_blobViewDirection, 1, glm::value_ptr(view.forward));
    glUniform1i(m_blobFog, list.fog ? 1 : 0);
    glUniform2f(m_blobFogRange, list.fogStart, 1.0f / std::max(list.fogEnd - list.fogStart, 1e-3f));
    glUniform3fv(m_blobVeil, 1, glm::value_ptr(glm::vec3(m_veil) * m_veil.a));
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    m_meshes[MeshIndex(PrimitiveType::Quad)]->DrawInstanced(
        m_instanceBuffer, m_blobRange.first * sizeof(MeshInstance), m_blobRange.count);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

void GlSceneRenderer::DrawSky(const SceneDrawList& list, const SceneView& view) {
    glDisable(GL_CULL_FACE); // seen from inside
    const std::size_t offset = m_skyInstance * sizeof(MeshInstance);
    if (!m_drawnBefore) {
        // In the opaque pass's state, by the models' program, whose code the first frame makes
        // anyway; whether faces are culled does not change that code.
        m_untextured.BeginUnlit(GlSkyDome::FarViewProjection(view.projection * view.view, view.position),
                                m_veil);
    } else {
        // Its own program from then on: less to do per pixel, and no depth to write.
        const GlTextureCache::Entry& sky = m_textures->Named(list.skyTexture);
        const glm::mat4 viewProjection = view.projection * view.view;
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        m_sky.Use();
        glUniformMatrix4fv(m_skyViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(m_skyEye, 1, glm::value_ptr(view.position));
        glUniform1i(m_skyTexture, 0);
        glUniform4fv(m_skyTint, 1, glm::value_ptr(list.skyTint));
        glUniform1i(m_skyFog, list.fog ? 1 : 0);
        glUniform3fv(m_skyFogColor, 1, glm::value_ptr(glm::vec3(list.fogColor)));
        glUniform4fv(m_skyVeil, 1, glm::value_ptr(m_veil));
        glBindTexture(GL_TEXTURE_2D, sky.id);
    }
    m_skyDome.Above().DrawInstanced(m_instanceBuffer, offset, 1);
    if (!list.fog) m_skyDome.Below().DrawInstanced(m_instanceBuffer, offset, 1);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

} // namespace citybus
