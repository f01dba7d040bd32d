#include "app/gl/GlShadowMap.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "app/gl/GlMeshCache.h"
#include "app/gl/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/RenderBackend.h"

namespace vellorin {
namespace {

// Casters behind the fitted sphere (a tower between the sun and the view) still throw their shadow into it.
constexpr float casterMargin = 100.0f;

// The eight corners of the view, the far ones pulled in to `reach` along their edges.
std::array<glm::vec3, 8> viewSlice(const CameraDraw& draw, float reach) {
    const glm::mat4 inverse = glm::inverse(draw.projection * draw.view);
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 ndc(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f);
        glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
        glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
        const glm::vec3 n = glm::vec3(nearPoint) / nearPoint.w;
        const glm::vec3 f = glm::vec3(farPoint) / farPoint.w;
        const float nearDepth = (draw.view * glm::vec4(n, 1.0f)).z;
        const float farDepth = (draw.view * glm::vec4(f, 1.0f)).z;
        const float t = farDepth > nearDepth ? std::clamp((reach - nearDepth) / (farDepth - nearDepth), 0.0f, 1.0f) : 1.0f;
        corners[static_cast<std::size_t>(i)] = n;
        corners[static_cast<std::size_t>(i + 4)] = n + (f - n) * t;
    }
    return corners;
}

} // namespace

GlShadowMap::GlShadowMap(int size) : program_("shadow depth", shaders::depthVertex, shaders::depthFragment) {
    glGenTextures(1, &depth_);
    resize(size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
    }
}

void GlShadowMap::resize(int size) {
    if (size == size_) return;
    size_ = size;
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
}

GlShadowMap::~GlShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_);
}

glm::mat4 GlShadowMap::fit(const CameraDraw& draw, const glm::vec3& direction) const {
    const std::array<glm::vec3, 8> corners = viewSlice(draw, reach);
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners) centre += c / 8.0f;
    float radius = 1.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::distance(c, centre));
    radius = std::ceil(radius);
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAtRH(centre - direction * (radius + casterMargin), centre, up);
    glm::mat4 projection = glm::orthoRH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + casterMargin);
    // Move in whole texels so edges do not crawl as the camera turns.
    const glm::vec4 origin = projection * view * glm::vec4(0, 0, 0, 1) * (static_cast<float>(size_) * 0.5f);
    const glm::vec2 snap = (glm::round(glm::vec2(origin)) - glm::vec2(origin)) * (2.0f / static_cast<float>(size_));
    projection[3][0] += snap.x;
    projection[3][1] += snap.y;
    return projection * view;
}

void GlShadowMap::render(const CameraDraw& draw, const glm::vec3& direction, GlMeshCache& meshes) {
    lightViewProjection_ = fit(draw, direction);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    program_.use();
    program_.set("uLightViewProjection", lightViewProjection_);
    glFrontFace(GL_CW); // the engine's meshes wind clockwise seen from outside
    for (const DrawItem& item : draw.items) {
        if (item.material->transparent() || item.mesh->bounds.outsideClip(lightViewProjection_ * item.model)) continue;
        const GlMesh* mesh = meshes.of(*item.renderer, *item.mesh);
        if (!mesh) continue;
        // Ground shadows itself with its slopes that face away from the light: those that face it lie on top,
        // are lit anyway and would cover most of the picture for nothing. Other casters may be open shells
        // (a roof plane) and throw shadows from both sides.
        if (item.renderer->getComponent<Terrain>()) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
        } else {
            glDisable(GL_CULL_FACE);
        }
        program_.set("uModel", item.model);
        glBindVertexArray(mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

} // namespace vellorin
