#include "app/gl/GlSceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/matrix.hpp>

#include "app/gl/GlLayerArea.h"
#include "app/gl/GlMeshCache.h"
#include "app/gl/GlShaders.h"
#include "app/gl/GlSightDisc.h"
#include "app/gl/GlTarget.h"
#include "app/gl/GlTextureCache.h"
#include "app/gl/GlViewCull.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace vellorin {
namespace {

constexpr GLint materialUnit = 0;
constexpr GLint shadowUnit = 1;

void setViewport(const glm::vec4& rect, const glm::vec4& scissor) {
    glViewport(static_cast<GLint>(rect.x), static_cast<GLint>(rect.y), static_cast<GLsizei>(rect.z),
               static_cast<GLsizei>(rect.w));
    glScissor(static_cast<GLint>(scissor.x), static_cast<GLint>(scissor.y), static_cast<GLsizei>(scissor.z),
              static_cast<GLsizei>(scissor.w));
    glEnable(GL_SCISSOR_TEST);
}

// Normals follow the inverse transpose; a flattened object (a scale of 0) keeps its normals as they are.
glm::mat3 normalMatrix(const glm::mat4& model) {
    const glm::mat3 linear(model);
    if (std::abs(glm::determinant(linear)) < 1e-12f) return glm::mat3(1.0f);
    return glm::transpose(glm::inverse(linear));
}

// Beside the part the interface leaves in sight nothing is drawn, not even the clear.
glm::vec4 inSight(const CameraDraw& draw, const glm::vec4& area) {
    return draw.shownRect ? GlLayerArea::overlap(area, *draw.shownRect) : area;
}

int lightCount(const CameraDraw& draw) {
    return static_cast<int>(std::min<std::size_t>(draw.lights.size(), shaders::maxLights));
}

// Clip space narrowed to `area` of `viewport`: whatever projects outside the area falls outside -w .. w.
glm::mat4 narrowedTo(const glm::vec4& viewport, const glm::vec4& area) {
    const glm::vec2 size(viewport.z, viewport.w);
    const glm::vec2 half = glm::vec2(area.z, area.w) / size;
    const glm::vec2 centre = (glm::vec2(area) - glm::vec2(viewport)) / size * 2.0f - 1.0f + half;
    glm::mat4 m(1.0f);
    m[0][0] = 1.0f / half.x;
    m[1][1] = 1.0f / half.y;
    m[3][0] = -centre.x / half.x;
    m[3][1] = -centre.y / half.y;
    return m;
}

} // namespace

GlSceneDrawer::GlSceneDrawer(GlMeshCache& meshes, GlTextureCache& textures, GlPassTimes& times)
    : meshes_(meshes), textures_(textures), times_(times), sky_("sky", shaders::skyVertex, shaders::skyFragment),
      besideSight_("beside the sight", shaders::discVertex, shaders::depthFragment) {
    glGenVertexArrays(1, &cover_);
    glGenSamplers(1, &materialSampler_);
    // One mip level a pixel, filtered within it: blending two levels costs a software rasterizer a second tap
    // for a difference the game's soft textures do not show.
    glSamplerParameteri(materialSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(materialSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(materialSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(materialSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Every kind of surface is built now for the numbers of lights the scenes have (one sun, or none in the
    // menus): built the first time a mission showed it, it stalled that frame. Other numbers are built when
    // first drawn.
    for (const int lights : {0, 1})
        for (unsigned bits = 0; bits < kindCount; ++bits)
            if (worthBuilding(bits, lights)) build(bits, lights);
}

std::size_t GlSceneDrawer::slot(unsigned bits, int lights) {
    return static_cast<std::size_t>(lights) * kindCount + bits;
}

// Unlit surfaces take no lights, shadows or fog, and there are no shadows without a light to cast them.
bool GlSceneDrawer::worthBuilding(unsigned bits, int lights) {
    if (bits & Unlit) return lights == 0 && !(bits & (Shadows | Fog));
    return lights > 0 || !(bits & Shadows);
}

void GlSceneDrawer::build(unsigned bits, int lights) {
    MeshVariant& v = variants_[slot(bits, lights)];
    std::string defines = "#define LIGHTS " + std::to_string(lights) + "\n";
    if (bits & Textured) defines += "#define TEXTURED\n";
    if (bits & Unlit) defines += "#define UNLIT\n";
    if (bits & Shadows) defines += "#define SHADOWS\n";
    if (bits & Fog) defines += "#define FOG\n";
    v.program = std::make_unique<GlProgram>("mesh", shaders::meshVertex, shaders::meshFragment, defines);
    v.program->use();
    v.program->set("uTexture", materialUnit);
    v.program->set("uShadowMap", shadowUnit);
}

GlProgram& GlSceneDrawer::variant(unsigned bits) {
    const int lights = (bits & Unlit) ? 0 : lightCount(*current_);
    MeshVariant& v = variants_[slot(bits, lights)];
    if (!v.program) build(bits, lights);
    v.program->use();
    if (v.cameraDraw != cameraDraws_) {
        v.cameraDraw = cameraDraws_;
        setFrameUniforms(*v.program);
    }
    return *v.program;
}

GlSceneDrawer::~GlSceneDrawer() {
    glDeleteSamplers(1, &materialSampler_);
    glDeleteVertexArrays(1, &cover_);
}

void GlSceneDrawer::draw(const CameraDraw& draw, const GlTarget& target, const glm::vec4* scissor) {
    // A new part in sight (the scope raised or lowered, a menu over it) makes a new picture.
    if (draw.shownRect != keptShown_ || draw.shownDisc != keptDisc_) {
        kept_.forget();
        keptShown_ = draw.shownRect;
        keptDisc_ = draw.shownDisc;
    }
    const glm::ivec2 size(target.width(), target.height());
    const int shadowSize = shadowsOn_ ? shadows_[0].size() : 0;
    const GlKeptView::Plan plan = scissor ? GlKeptView::Plan{} : kept_.plan(draw, size, shadowSize);
    if (plan.use == GlKeptView::Use::Direct || !keptPicture_.resize(size.x, size.y)) {
        kept_.forget();
        render(draw, target, inSight(draw, scissor ? *scissor : draw.pixelRect));
        return;
    }
    if (plan.use == GlKeptView::Use::Redraw) render(draw, keptPicture_, inSight(draw, plan.area));
    const auto timing = times_.measure(GlPass::Scene);
    copyKept(draw, target);
}

void GlSceneDrawer::copyKept(const CameraDraw& draw, const GlTarget& target) {
    const glm::ivec4 r(draw.pixelRect);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptPicture_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer());
    glBlitFramebuffer(r.x, r.y, r.x + r.z, r.y + r.w, r.x, r.y, r.x + r.z, r.y + r.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    target.bind();
}

void GlSceneDrawer::render(const CameraDraw& draw, const GlTarget& target, const glm::vec4& area) {
    sortItems(draw);
    // With nothing in view the shadows could fall on nothing; while anything is, every caster still counts.
    const bool anythingInView = !order_.opaque().empty() || !order_.seeThrough().empty();
    shadowsReady_ = anythingInView && prepareShadows(draw);
    const auto timing = times_.measure(GlPass::Scene);
    current_ = &draw;
    ++cameraDraws_;
    target.bind();
    setViewport(draw.pixelRect, area);
    clear(draw);
    if (draw.shownDisc) fillBesideTheSight(draw);
    if (samplesQuery_) glBeginQuery(GL_ANY_SAMPLES_PASSED, samplesQuery_);
    drawItems(order_.opaque());
    if (draw.clearFlags == CameraClearFlags::Skybox) drawSky(draw);
    drawItems(order_.seeThrough());
    if (samplesQuery_) glEndQuery(GL_ANY_SAMPLES_PASSED);
    current_ = nullptr;
}

// The meshes in drawing order (GlDrawOrder), without those out of view or wholly beside the part in sight;
// they are still there for the shadows.
void GlSceneDrawer::sortItems(const CameraDraw& draw) {
    order_.clear();
    const bool narrowed = draw.shownRect && *draw.shownRect != draw.pixelRect;
    const GlViewCull cull(draw, narrowed ? narrowedTo(draw.pixelRect, *draw.shownRect) : glm::mat4(1.0f));
    for (const DrawItem& item : draw.items)
        if (!cull.outside(item)) order_.add(item, draw.position);
    order_.finish();
}

// Switched off, the depth picture stays as it was: the shader's shadow sampler must always see one.
void GlSceneDrawer::setShadowMapSize(int size) {
    shadowsOn_ = size > 0;
    if (shadowsOn_)
        for (GlShadowMap& map : shadows_) map.resize(size);
}

bool GlSceneDrawer::prepareShadows(const CameraDraw& draw) {
    shadowsInUse_ = &shadows_[draw.onDemand ? 1 : 0];
    if (!shadowsOn_ || draw.lights.empty() || draw.items.empty() || !shadowsInUse_->ready()) return false;
    const auto timing = times_.measure(GlPass::Shadow);
    shadowsInUse_->render(draw, draw.lights.front().direction, meshes_, frame_);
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

// Depth at the near plane beside the sight: the rasterizer's depth test then skips shading there before it starts,
// and the sky on the far plane stays out too. No colour is written.
void GlSceneDrawer::fillBesideTheSight(const CameraDraw& draw) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    besideSight_.use();
    glBindVertexArray(cover_);
    GlSightDisc::draw(besideSight_, draw.pixelRect, *draw.shownDisc, GlSightDisc::Part::Beside);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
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

void GlSceneDrawer::setFrameUniforms(GlProgram& program) {
    const CameraDraw& draw = *current_;
    program.set("uViewProjection", draw.projection * draw.view);
    program.set("uCameraPosition", draw.position);
    program.set("uAmbient", glm::vec3(draw.environment.ambientLight));
    const int count = lightCount(draw);
    for (int i = 0; i < count; ++i) {
        const LightItem& light = draw.lights[static_cast<std::size_t>(i)];
        const std::string index = std::to_string(i);
        program.set("uLightDirection[" + index + "]", light.direction);
        program.set("uLightColor[" + index + "]", glm::vec3(light.color) * light.intensity);
    }
    program.set("uLightViewProjection", shadowsInUse_->lightViewProjection());
    const Environment& env = draw.environment;
    program.set("uFogColor", glm::vec3(env.fogColor));
    program.set("uFogStart", env.fogStart);
    program.set("uFogEnd", std::max(env.fogEnd, env.fogStart + 0.001f));
}

void GlSceneDrawer::drawItems(const std::vector<const DrawItem*>& items) {
    if (items.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the engine's meshes wind clockwise seen from outside
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Bound even without shadows: a shadow sampler must always see a depth texture.
    glActiveTexture(GL_TEXTURE0 + shadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowsInUse_->texture());
    glBindSampler(shadowUnit, 0);
    glActiveTexture(GL_TEXTURE0 + materialUnit);
    glBindSampler(materialUnit, materialSampler_);
    const unsigned sceneBits = (shadowsReady_ ? Shadows : 0u) | (current_->environment.fog ? Fog : 0u);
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
        GlProgram& program = variant(m.unlit ? (texture ? Textured : 0u) | Unlit : (texture ? Textured : 0u) | sceneBits);
        program.set("uModel", item.model);
        program.set("uNormalMatrix", normalMatrix(item.model));
        program.set("uColor", m.color);
        program.set("uTiling", m.tiling);
        program.set("uEmission", m.emission);
        glBindVertexArray(mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

} // namespace vellorin
