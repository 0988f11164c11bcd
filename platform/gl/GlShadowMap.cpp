#include "platform/gl/GlShadowMap.h"

#include "platform/gl/SceneDrawList.h"
#include "platform/gl/Sunlight.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace citybus {

namespace {
constexpr float kLead = 25.0f;    ///< m the square sits ahead of the camera
constexpr float kHeight = 250.0f; ///< m from the square's centre back to the light's eye
} // namespace

GlShadowMap::~GlShadowMap() {
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_texture);
}

bool GlShadowMap::Build(int size, std::string& error) {
    m_size = size;
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering of a comparison gives a 2×2 soft edge for one lookup.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map the depth is as far as it goes: nothing there is in shadow.
    const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    error = "shadow framebuffer incomplete";
    return false;
}

glm::mat4 GlShadowMap::LightViewProjection(const SceneView& main) const {
    glm::vec3 ahead(main.forward.x, 0.0f, main.forward.z);
    ahead = glm::dot(ahead, ahead) > 1e-6f ? glm::normalize(ahead) * kLead : glm::vec3(0.0f);
    const glm::vec3 centre = main.position + ahead;
    const glm::mat4 rotation = glm::lookAt(glm::vec3(0.0f), -Sunlight::Direction(), glm::vec3(0, 1, 0));
    const float texel = 2.0f * kHalfExtent / static_cast<float>(m_size);
    glm::vec3 local = glm::vec3(rotation * glm::vec4(centre, 1.0f));
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    const glm::vec3 snapped = glm::vec3(glm::inverse(rotation) * glm::vec4(local, 1.0f));
    const glm::mat4 view =
        glm::lookAt(snapped + Sunlight::Direction() * kHeight, snapped, glm::vec3(0, 1, 0));
    const glm::mat4 projection =
        glm::ortho(-kHalfExtent, kHalfExtent, -kHalfExtent, kHalfExtent, 1.0f, 2.0f * kHeight);
    return projection * view;
}

void GlShadowMap::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_size, m_size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only faces turned away from the sun write depth: lit faces never shadow themselves, and the
    // ground, one-sided and facing up, costs nothing here.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
}

void GlShadowMap::End() const {
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

glm::mat4 GlShadowMap::TextureMatrix(const glm::mat4& lightViewProjection) {
    // Clip space −1..1 to texture space 0..1.
    const glm::mat4 toTexture = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)), glm::vec3(0.5f));
    return toTexture * lightViewProjection;
}

} // namespace citybus
