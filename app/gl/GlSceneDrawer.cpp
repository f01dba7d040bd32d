#include "app/gl/GlSceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/matrix.hpp>

#include "app/gl/GlMeshCache.h"
#include "app/gl/GlShaders.h"
#include "app/gl/GlTarget.h"
#include "app/gl/GlTextureCache.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"

namespace vellorin {
namespace {

constexpr GLint materialUnit = 0;
constexpr GLint shadowUnit = 1;

void setViewport(const glm::vec4& rect) {
    const auto x = static_cast<GLint>(rect.x), y = static_cast<GLint>(rect.y);
    const auto w = static_cast<GLsizei>(rect.z), h = static_cast<GLsizei>(rect.w);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
}

// Normals follow the inverse transpose; a flattened object (a scale of 0) keeps its normals as they are.
glm::mat3 normalMatrix(const glm::mat4& model) {
    const glm::mat3 linear(model);
    if (std::abs(glm::determinant(linear)) < 1e-12f) return glm::mat3(1.0f);
    return glm::transpose(glm::inverse(linear));
}

} // namespace

GlSceneDrawer::GlSceneDrawer(GlMeshCache& meshes, GlTextureCache& textures)
    : meshes_(meshes), textures_(textures), mesh_("mesh", shaders::meshVertex, shaders::meshFragment),
      sky_("sky", shaders::skyVertex, shaders::skyFragment) {
    glGenVertexArrays(1, &cover_);
    glGenSamplers(1, &materialSampler_);
    glSamplerParameteri(materialSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(materialSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(materialSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(materialSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    mesh_.use();
    mesh_.set("uTexture", materialUnit);
    mesh_.set("uShadowMap", shadowUnit);
}

GlSceneDrawer::~GlSceneDrawer() {
    glDeleteSamplers(1, &materialSampler_);
    glDeleteVertexArrays(1, &cover_);
}

void GlSceneDrawer::draw(const CameraDraw& draw, const GlTarget& target) {
    const bool shadows = prepareShadows(draw);
    target.bind();
    setViewport(draw.pixelRect);
    clear(draw);
    sortItems(draw);
    if (!opaque_.empty() || !seeThrough_.empty()) setFrameUniforms(draw, shadows);
    drawItems(opaque_);
    if (draw.clearFlags == CameraClearFlags::Skybox) drawSky(draw);
    drawItems(seeThrough_);
}

// Opaque meshes nearest first, so hidden surfaces fail the depth test before they are shaded; see-through ones
// keep the far-to-near order they come in.
void GlSceneDrawer::sortItems(const CameraDraw& draw) {
    opaque_.clear();
    seeThrough_.clear();
    for (const DrawItem& item : draw.items) (item.material->transparent() ? seeThrough_ : opaque_).push_back(&item);
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->viewDepth < b->viewDepth; });
}

// Switched off, the depth picture stays as it was: the shader's shadow sampler must always see one.
void GlSceneDrawer::setShadowMapSize(int size) {
    shadowsOn_ = size > 0;
    if (shadowsOn_) shadows_.resize(size);
}

bool GlSceneDrawer::prepareShadows(const CameraDraw& draw) {
    if (!shadowsOn_ || draw.lights.empty() || draw.items.empty() || !shadows_.ready()) return false;
    shadows_.render(draw, draw.lights.front().direction, meshes_);
    return true;
}

void GlSceneDrawer::clear(const CameraDraw& draw) {
    glDepthMask(GL_TRUE);
    if (draw.clearFlags == CameraClearFlags::SolidColor) {
        const glm::vec4 c = draw.backgroundColor;
        glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a); // pictures hold colour times coverage
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GlSceneDrawer::drawSky(const CameraDraw& draw) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky_.use();
    sky_.set("uInverseViewProjection", glm::inverse(draw.projection * draw.view));
    sky_.set("uTop", glm::vec3(draw.environment.skyTopColor));
    sky_.set("uHorizon", glm::vec3(draw.environment.skyHorizonColor));
    glBindVertexArray(cover_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void GlSceneDrawer::setFrameUniforms(const CameraDraw& draw, bool shadows) {
    mesh_.use();
    mesh_.set("uViewProjection", draw.projection * draw.view);
    mesh_.set("uCameraPosition", draw.position);
    mesh_.set("uAmbient", glm::vec3(draw.environment.ambientLight));
    const int count = static_cast<int>(std::min<std::size_t>(draw.lights.size(), shaders::maxLights));
    mesh_.set("uLightCount", count);
    for (int i = 0; i < count; ++i) {
        const LightItem& light = draw.lights[static_cast<std::size_t>(i)];
        const std::string index = std::to_string(i);
        mesh_.set("uLightDirection[" + index + "]", light.direction);
        mesh_.set("uLightColor[" + index + "]", glm::vec3(light.color) * light.intensity);
    }
    mesh_.set("uShadows", shadows ? 1 : 0);
    mesh_.set("uLightViewProjection", shadows_.lightViewProjection());
    mesh_.set("uShadowTexel", 1.0f / static_cast<float>(shadows_.size()));
    // Bound even without shadows: a shadow sampler must always see a depth texture.
    glActiveTexture(GL_TEXTURE0 + shadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadows_.texture());
    glBindSampler(shadowUnit, 0);
    const Environment& env = draw.environment;
    mesh_.set("uFog", env.fog ? 1 : 0);
    mesh_.set("uFogColor", glm::vec3(env.fogColor));
    mesh_.set("uFogStart", env.fogStart);
    mesh_.set("uFogEnd", std::max(env.fogEnd, env.fogStart + 0.001f));
}

void GlSceneDrawer::drawItems(const std::vector<const DrawItem*>& items) {
    if (items.empty()) return;
    mesh_.use(); // its frame uniforms stay set while the sky draws in between
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the engine's meshes wind clockwise seen from outside
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0 + materialUnit);
    glBindSampler(materialUnit, materialSampler_);
    for (const DrawItem* entry : items) {
        const DrawItem& item = *entry;
        const GlMesh* mesh = meshes_.of(*item.renderer, *item.mesh);
        if (!mesh) continue;
        const Material& m = *item.material;
        const bool seeThrough = m.transparent();
        if (seeThrough) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        glDepthMask(seeThrough ? GL_FALSE : GL_TRUE);
        const GLuint texture = textures_.of(m.mainTexture);
        glBindTexture(GL_TEXTURE_2D, texture);
        mesh_.set("uModel", item.model);
        mesh_.set("uNormalMatrix", normalMatrix(item.model));
        mesh_.set("uColor", m.color);
        mesh_.set("uTextured", texture ? 1 : 0);
        mesh_.set("uTiling", m.tiling);
        mesh_.set("uEmission", m.emission);
        mesh_.set("uUnlit", m.unlit ? 1 : 0);
        glBindVertexArray(mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

} // namespace vellorin
