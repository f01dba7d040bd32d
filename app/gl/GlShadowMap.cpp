#include "app/gl/GlShadowMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "app/gl/GlMeshCache.h"
#include "app/gl/GlShaders.h"
#include "engine/base/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Terrain.h"

namespace vellorin {
namespace {

// Casters behind the fitted sphere (a tower between the sun and the view) still throw their shadow into it.
constexpr float casterMargin = 100.0f;
// Draws of the shadow picture after which casters out of view are forgotten.
constexpr std::uint64_t forgetEvery = 600;

} // namespace

GlShadowMap::GlShadowMap(int size)
    : program_("shadow depth", shaders::depthVertex, shaders::depthFragment), depth_(makePicture()),
      still_(makePicture()) {
    resize(size);
}

GlShadowMap::Picture GlShadowMap::makePicture() {
    Picture p;
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beside the picture the depth is the farthest, so what lies outside it is lit.
    const GLfloat farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glGenFramebuffers(1, &p.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, p.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &p.framebuffer);
        p.framebuffer = 0;
    }
    return p;
}

void GlShadowMap::freePicture(Picture& picture) {
    if (picture.framebuffer) glDeleteFramebuffers(1, &picture.framebuffer);
    glDeleteTextures(1, &picture.texture);
    picture = {};
}

void GlShadowMap::sizePicture(const Picture& picture) const {
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
}

void GlShadowMap::resize(int size) {
    if (size == size_) return;
    size_ = size;
    sizePicture(depth_);
    sizePicture(still_);
    stillValid_ = false;
    fit_.forget();
}

GlShadowMap::~GlShadowMap() {
    freePicture(depth_);
    freePicture(still_);
}

glm::mat4 GlShadowMap::matrixFor(const GlShadowFit::Sphere& sphere, const glm::vec3& direction) const {
    const float radius = sphere.radius;
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAtRH(sphere.centre - direction * (radius + casterMargin), sphere.centre, up);
    glm::mat4 projection = glm::orthoRH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + casterMargin);
    // Whole texels, so the edges a refit leaves do not crawl.
    const glm::vec4 origin = projection * view * glm::vec4(0, 0, 0, 1) * (static_cast<float>(size_) * 0.5f);
    const glm::vec2 snap = (glm::round(glm::vec2(origin)) - glm::vec2(origin)) * (2.0f / static_cast<float>(size_));
    projection[3][0] += snap.x;
    projection[3][1] += snap.y;
    return projection * view;
}

// Notes which casters moved since they were last seen; those gone from view a long while are forgotten.
void GlShadowMap::track(const CameraDraw& draw) {
    for (const DrawItem& item : draw.items) {
        Seen& seen = seen_[item.renderer];
        if (seen.lastSeen == 0 || seen.model != item.model || seen.mesh != item.mesh) {
            seen.model = item.model;
            seen.mesh = item.mesh;
            seen.stillSince = draws_;
        }
        seen.lastSeen = draws_;
    }
    if (draws_ % forgetEvery == 0) forgetUnseen();
}

void GlShadowMap::forgetUnseen() {
    std::erase_if(seen_, [this](const auto& entry) { return entry.second.lastSeen + forgetEvery < draws_; });
}

bool GlShadowMap::settled(const DrawItem& item) const {
    const auto it = seen_.find(item.renderer);
    return it != seen_.end() && draws_ - it->second.stillSince >= settleDraws;
}

// The kept caster is still there, drawn, opaque, where and what it was.
bool GlShadowMap::stillThere(const Kept& k) {
    const MeshRenderer* r = k.renderer.get();
    return r && r->isActiveAndEnabled() && !r->material.transparent() && r->mesh() == k.mesh &&
           r->transform().localToWorld() == k.model;
}

// Kept casters that moved, went or changed leave the kept picture: where each of them was, it is cleared and the
// kept casters that cover any of it are drawn again; the working picture takes those texels back from it.
void GlShadowMap::repairKept(GlMeshCache& meshes) {
    changed_.clear();
    for (std::size_t i = 0; i < kept_.size(); ++i)
        if (!stillThere(kept_[i])) changed_.push_back(i);
    if (changed_.empty()) return;
    if (changed_.size() > repairAtMost) {
        stillValid_ = false;
        return;
    }
    const std::size_t firstArea = moved_.size();
    for (auto i = changed_.rbegin(); i != changed_.rend(); ++i) {
        moved_.push_back(kept_[*i].texels);
        forgetKept(*i);
    }
    startPass(still_);
    glEnable(GL_SCISSOR_TEST);
    for (std::size_t a = firstArea; a < moved_.size(); ++a) {
        const glm::ivec4 area = moved_[a];
        glScissor(area.x, area.y, area.z - area.x, area.w - area.y);
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const Kept& k : kept_) {
            const glm::ivec4& t = k.texels;
            const bool overlaps = t.x < area.z && area.x < t.z && t.y < area.w && area.y < t.w;
            if (overlaps) drawCaster({k.key, k.mesh, &k.renderer->material, k.model, 0.0f}, meshes);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

// Takes the last kept caster's place, so the indices of the ones before stay.
void GlShadowMap::forgetKept(std::size_t index) {
    keptIndex_.erase(kept_[index].key);
    if (index + 1 != kept_.size()) {
        kept_[index] = std::move(kept_.back());
        keptIndex_[kept_[index].key] = index;
    }
    kept_.pop_back();
}

// Within one frame nothing moves: a view inside the fit is shadowed right by the picture if it holds every caster
// that view sees.
bool GlShadowMap::alreadyDrawn(const CameraDraw& draw, const glm::vec3& direction,
                               std::optional<std::uint64_t> frame) const {
    if (!frame || frame != drawnFrame_ || !fit_.covers(draw, direction)) return false;
    return std::all_of(draw.items.begin(), draw.items.end(), [this](const DrawItem& item) {
        return item.material->transparent() || item.mesh->bounds.outsideClip(lightViewProjection_ * item.model) ||
               inPicture(item);
    });
}

bool GlShadowMap::inPicture(const DrawItem& item) const {
    return (stillValid_ && keptIndex_.contains(item.renderer)) ||
           std::binary_search(drawnOver_.begin(), drawnOver_.end(), item.renderer);
}

void GlShadowMap::render(const CameraDraw& draw, const glm::vec3& direction, GlMeshCache& meshes,
                         std::optional<std::uint64_t> frame) {
    if (alreadyDrawn(draw, direction, frame)) return;
    drawnFrame_ = frame;
    ++draws_;
    if (fit_.follow(draw, direction, draws_)) {
        lightViewProjection_ = matrixFor(fit_.sphere(), direction);
        stillValid_ = false;
    }
    track(draw);
    if (stillValid_ && !fit_.drawDirect()) repairKept(meshes);
    casters_.clear();
    for (const DrawItem& item : draw.items)
        if (!item.material->transparent() && !item.mesh->bounds.outsideClip(lightViewProjection_ * item.model))
            casters_.push_back(&item);
    drawnOver_.clear();
    if (fit_.drawDirect()) {
        drawAll(meshes);
        return;
    }
    if (!stillValid_) {
        drawStill(casters_, meshes);
        restore({0, 0, size_, size_}); // the working picture starts over from the kept one
        moved_.clear();
    } else {
        joinSettled(casters_, meshes);
    }
    std::erase_if(casters_, [this](const DrawItem* item) { return keptIndex_.contains(item->renderer); });
    // Only where the movers were drawn last time does the working picture differ from the kept one.
    for (const glm::ivec4& area : moved_) restore(area);
    moved_.clear();
    if (!casters_.empty()) {
        startPass(depth_);
        for (const DrawItem* item : casters_) {
            drawCaster(*item, meshes);
            moved_.push_back(texelsOf(*item));
            drawnOver_.push_back(item->renderer);
        }
    }
    std::sort(drawnOver_.begin(), drawnOver_.end());
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlShadowMap::drawAll(GlMeshCache& meshes) {
    stillValid_ = false; // the working picture no longer matches the kept one anywhere
    ++directDraws_;
    moved_.clear();
    startPass(depth_);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const DrawItem* item : casters_) {
        drawCaster(*item, meshes);
        drawnOver_.push_back(item->renderer);
    }
    std::sort(drawnOver_.begin(), drawnOver_.end());
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The texels of the shadow picture `item` can cover, a texel wider on each side.
glm::ivec4 GlShadowMap::texelsOf(const DrawItem& item) const {
    const Bounds box = item.mesh->bounds.transformed(lightViewProjection_ * item.model); // orthographic: w is 1
    const float half = static_cast<float>(size_) * 0.5f;
    const int x0 = std::clamp(static_cast<int>(std::floor((box.min.x + 1.0f) * half)) - 1, 0, size_);
    const int y0 = std::clamp(static_cast<int>(std::floor((box.min.y + 1.0f) * half)) - 1, 0, size_);
    const int x1 = std::clamp(static_cast<int>(std::ceil((box.max.x + 1.0f) * half)) + 1, 0, size_);
    const int y1 = std::clamp(static_cast<int>(std::ceil((box.max.y + 1.0f) * half)) + 1, 0, size_);
    return {x0, y0, x1, y1};
}

// Copies the kept picture over the working one inside `area` (x0, y0, x1, y1 in texels).
void GlShadowMap::restore(const glm::ivec4& area) {
    if (area.z <= area.x || area.w <= area.y) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depth_.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(area.x, area.y, area.z, area.w, area.x, area.y, area.z, area.w, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void GlShadowMap::drawStill(const std::vector<const DrawItem*>& casters, GlMeshCache& meshes) {
    ++stillRedraws_;
    kept_.clear();
    keptIndex_.clear();
    startPass(still_);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const DrawItem* item : casters)
        if (settled(*item)) keep(*item, meshes);
    stillValid_ = true;
}

// Depth only ever keeps the nearest, so a caster that has settled is drawn over the kept picture as it stands;
// its texels are copied back into the working picture with the movers' (it may not have been one of them, if it
// was out of view while it settled).
void GlShadowMap::joinSettled(const std::vector<const DrawItem*>& casters, GlMeshCache& meshes) {
    bool started = false;
    for (const DrawItem* item : casters) {
        if (keptIndex_.contains(item->renderer) || !settled(*item)) continue;
        if (!started) startPass(still_);
        started = true;
        keep(*item, meshes);
        moved_.push_back(texelsOf(*item));
    }
}

void GlShadowMap::keep(const DrawItem& item, GlMeshCache& meshes) {
    keptIndex_[item.renderer] = kept_.size();
    kept_.push_back({Ref<const MeshRenderer>(item.renderer), item.renderer, item.model, item.mesh, texelsOf(item)});
    drawCaster(item, meshes);
}

void GlShadowMap::startPass(const Picture& into) {
    glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    program_.use();
    program_.set("uLightViewProjection", lightViewProjection_);
    glFrontFace(GL_CW); // the engine's meshes wind clockwise seen from outside
}

void GlShadowMap::drawCaster(const DrawItem& item, GlMeshCache& meshes) {
    const GlMesh* mesh = meshes.of(*item.renderer, *item.mesh);
    if (!mesh) return;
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

} // namespace vellorin
