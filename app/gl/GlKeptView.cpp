/*
 * Works out how much of a camera's last picture can be used again. plan first compares everything
 * that affects the whole view, then the items one by one, and answers with a copy, a redraw of one
 * rectangle or a redraw of the whole viewport. It remembers the view and items of each call as the
 * base for the next, so its answer has to be carried out for the kept picture to match them. A
 * still view needs one full redraw before its items can be compared.
 */
#include "app/gl/GlKeptView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "app/gl/GlLayerArea.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace vellorin {
namespace {

bool sameEnvironment(const Environment& a, const Environment& b) {
    // Fields are compared one by one, so a new Environment field that affects drawing has to be
    // added here, or changing it would leave an outdated picture in use.
    return a.ambientLight == b.ambientLight && a.skyTopColor == b.skyTopColor &&
           a.skyHorizonColor == b.skyHorizonColor && a.fog == b.fog && a.fogColor == b.fogColor &&
           a.fogStart == b.fogStart && a.fogEnd == b.fogEnd;
}

bool sameLight(const LightItem& a, const LightItem& b) {
    return a.direction == b.direction && a.color == b.color && a.intensity == b.intensity;
}

// The screen box holding `points` in `draw`'s viewport, a pixel wider each side for the edges the rasterizer
// rounds outwards; the whole viewport when one lies behind the camera, whose projection is then no bound.
glm::vec4 keptScreenBox(const CameraDraw& draw, const glm::mat4& viewProjection, std::span<const glm::vec3> points) {
    const glm::vec4& viewport = draw.pixelRect;
    // The box starts inside out so the first point sets it. Points all beyond the right edge, say
    // 1.2 to 1.5, leave x0 = x1 = 1 after clamping, which is returned as empty.
    float x0 = 1.0f, y0 = 1.0f, x1 = -1.0f, y1 = -1.0f;
    for (const glm::vec3& p : points) {
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        // Written as a negation so that a NaN also falls back to the whole viewport.
        if (!(clip.w > 1e-6f)) return viewport;
        x0 = std::min(x0, clip.x / clip.w), x1 = std::max(x1, clip.x / clip.w);
        y0 = std::min(y0, clip.y / clip.w), y1 = std::max(y1, clip.y / clip.w);
    }
    x0 = std::max(x0, -1.0f), y0 = std::max(y0, -1.0f), x1 = std::min(x1, 1.0f), y1 = std::min(y1, 1.0f);
    if (x1 <= x0 || y1 <= y0) return glm::vec4(0.0f);
    // In a viewport 1280 wide from 0, x from -0.5 to 0.25 is pixels 320 to 800, widened to 319 and
    // 801, so the box is 482 wide.
    const float left = std::max(std::floor(viewport.x + (x0 * 0.5f + 0.5f) * viewport.z) - 1.0f, viewport.x);
    const float bottom = std::max(std::floor(viewport.y + (y0 * 0.5f + 0.5f) * viewport.w) - 1.0f, viewport.y);
    const float right = std::min(std::ceil(viewport.x + (x1 * 0.5f + 0.5f) * viewport.z) + 1.0f, viewport.x + viewport.z);
    const float top = std::min(std::ceil(viewport.y + (y1 * 0.5f + 0.5f) * viewport.w) + 1.0f, viewport.y + viewport.w);
    if (right <= left || top <= bottom) return glm::vec4(0.0f);
    return {left, bottom, right - left, top - bottom};
}

std::array<glm::vec3, 8> boxCorners(const Bounds& b) {
    std::array<glm::vec3, 8> out;
    // Each bit of `i` picks the near or far end of one axis, which gives all eight corners.
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] = {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                                            i & 4 ? b.max.z : b.min.z};
    return out;
}

} // namespace

bool GlKeptView::ItemState::operator==(const ItemState& o) const {
    // `area` is left out, as it is a result and not a cause of the look. `textured` tells an item
    // without a texture from one whose texture is gone, since both lock to null.
    return renderer == o.renderer && mesh == o.mesh && model == o.model && color == o.color && tiling == o.tiling &&
           emission == o.emission && unlit == o.unlit && textureRevision == o.textureRevision &&
           textured == o.textured && texture.lock() == o.texture.lock();
}

bool GlKeptView::ViewState::operator==(const ViewState& o) const {
    return camera == o.camera && view == o.view && projection == o.projection && pixelRect == o.pixelRect &&
           clearFlags == o.clearFlags && backgroundColor == o.backgroundColor &&
           sameEnvironment(environment, o.environment) && targetSize == o.targetSize && shadowSize == o.shadowSize &&
           std::equal(lights.begin(), lights.end(), o.lights.begin(), o.lights.end(), sameLight);
}

GlKeptView::ViewState GlKeptView::viewOf(const CameraDraw& draw, glm::ivec2 targetSize, int shadowSize) {
    return {draw.camera, draw.view, draw.projection, draw.pixelRect, draw.clearFlags, draw.backgroundColor,
            draw.environment, {draw.lights.begin(), draw.lights.end()}, targetSize, shadowSize};
}

// An opaque item's shadow falls along the first light anywhere up to the far side of the scene's box, so its
// box is swept that far.
std::vector<GlKeptView::ItemState> GlKeptView::itemsOf(const CameraDraw& draw, int shadowSize) {
    // Two passes are needed: the sweep depends on the box around all items, which is known only
    // after the first.
    std::vector<Bounds> world;
    world.reserve(draw.items.size());
    Bounds scene;
    for (const DrawItem& item : draw.items) {
        world.push_back(item.mesh->bounds.transformed(item.model));
        scene.min = world.size() == 1 ? world.back().min : glm::min(scene.min, world.back().min);
        scene.max = world.size() == 1 ? world.back().max : glm::max(scene.max, world.back().max);
    }
    // The test for lights also guards the front() below, which is undefined on an empty list.
    const bool shadows = shadowSize > 0 && !draw.lights.empty();
    const glm::vec3 sweep = shadows ? draw.lights.front().direction * glm::length(scene.size()) : glm::vec3(0.0f);
    const glm::mat4 viewProjection = draw.projection * draw.view;
    std::vector<ItemState> items;
    items.reserve(draw.items.size());
    for (std::size_t i = 0; i < draw.items.size(); ++i) {
        const DrawItem& item = draw.items[i];
        const Material& m = *item.material;
        std::array<glm::vec3, 16> points;
        const std::array<glm::vec3, 8> box = boxCorners(world[i]);
        std::copy(box.begin(), box.end(), points.begin());
        const bool casts = shadows && !m.transparent();
        // The corners of the box and of its swept copy enclose everything between them, so their
        // screen box covers the item and its shadow's path.
        for (std::size_t c = 0; casts && c < 8; ++c) points[8 + c] = box[c] + sweep;
        items.push_back({item.renderer, item.mesh, item.model, m.color, m.tiling, m.emission, m.unlit,
                         m.mainTexture != nullptr, m.mainTexture, m.mainTexture ? m.mainTexture->revision() : 0,
                         keptScreenBox(draw, viewProjection, std::span(points).first(casts ? 16 : 8))});
    }
    return items;
}

// Where an item came, went, moved or changed its look: its old box and its new one.
glm::vec4 GlKeptView::changedArea(const std::vector<ItemState>& items) const {
    std::unordered_map<const MeshRenderer*, const ItemState*> before;
    for (const ItemState& old : items_) before.emplace(old.renderer, &old);
    glm::vec4 area(0.0f);
    for (const ItemState& now : items) {
        const auto it = before.find(now.renderer);
        if (it != before.end()) {
            // An unchanged item is taken out of `before`, so the last loop does not count it as
            // gone.
            if (*it->second == now) {
                before.erase(it);
                continue;
            }
            // The old place has to be redrawn too, to show what the item was hiding there.
            area = GlLayerArea::merged(area, it->second->area);
            before.erase(it);
        }
        area = GlLayerArea::merged(area, now.area);
    }
    // What is left had no match among the new items, so it was removed and its old place must be
    // redrawn.
    for (const auto& [renderer, old] : before) area = GlLayerArea::merged(area, old->area);
    return area;
}

GlKeptView::Plan GlKeptView::plan(const CameraDraw& draw, glm::ivec2 targetSize, int shadowSize) {
    ViewState view = viewOf(draw, targetSize, shadowSize);
    // With nothing to draw, the clear costs less than copying the kept picture back.
    const bool still = draw.clearFlags != CameraClearFlags::Depth && !draw.items.empty() && view == view_;
    // Stored before the early return, so a camera that has just stopped is found still on the next
    // call.
    view_ = std::move(view);
    if (!still) {
        // items_ now belongs to an earlier view, and its screen boxes no longer apply.
        valid_ = false;
        return {};
    }
    std::vector<ItemState> items = itemsOf(draw, shadowSize);
    Plan plan{Use::Redraw, draw.pixelRect};
    // On the first still frame there is nothing to compare with, so the plan stays a redraw of the
    // whole viewport. From the next one on, an empty changed area means a copy is enough.
    if (valid_) {
        plan.area = changedArea(items);
        if (GlLayerArea::empty(plan.area)) plan.use = Use::Copy;
    }
    items_ = std::move(items);
    valid_ = true;
    return plan;
}

} // namespace vellorin
