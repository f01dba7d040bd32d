#include "app/gl/GlLayerArea.h"

#include <algorithm>
#include <cmath>

#include "app/gl/GlViewCull.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace vellorin {

glm::vec4 GlLayerArea::merged(const glm::vec4& a, const glm::vec4& b) {
    if (empty(a)) return empty(b) ? glm::vec4(0.0f) : b;
    if (empty(b)) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.z, b.x + b.z), y1 = std::max(a.y + a.w, b.y + b.w);
    return {x0, y0, x1 - x0, y1 - y0};
}

glm::vec4 GlLayerArea::overlap(const glm::vec4& a, const glm::vec4& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    if (x1 <= x0 || y1 <= y0) return glm::vec4(0.0f);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Beside the part the interface leaves in sight the camera draws nothing, not even its clear.
glm::vec4 GlLayerArea::drawnBy(const CameraDraw& draw) {
    const glm::vec4 box = boxOf(draw);
    return draw.shownRect ? overlap(box, *draw.shownRect) : box;
}

glm::vec4 GlLayerArea::boxOf(const CameraDraw& draw) {
    const glm::vec4& viewport = draw.pixelRect;
    if (draw.clearFlags != CameraClearFlags::Depth || draw.effects.nightVision || draw.effects.motionBlur)
        return viewport;
    const glm::mat4 viewProjection = draw.projection * draw.view;
    // A mesh the view cannot show draws no pixel: the ground round the HUD camera's feet reaches behind it, and
    // counted it would make the whole screen the layer's.
    const GlViewCull cull(draw, glm::mat4(1.0f));
    float x0 = 1.0f, y0 = 1.0f, x1 = -1.0f, y1 = -1.0f; // in normalized device coordinates
    for (const DrawItem& item : draw.items) {
        if (cull.outside(item)) continue;
        const Bounds& b = item.mesh->bounds;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec4 p{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                              corner & 4 ? b.max.z : b.min.z, 1.0f};
            const glm::vec4 clip = viewProjection * item.model * p;
            if (!(clip.w > 1e-6f)) return viewport; // behind the camera: its projection is no bound
            x0 = std::min(x0, clip.x / clip.w), x1 = std::max(x1, clip.x / clip.w);
            y0 = std::min(y0, clip.y / clip.w), y1 = std::max(y1, clip.y / clip.w);
        }
    }
    x0 = std::max(x0, -1.0f), y0 = std::max(y0, -1.0f), x1 = std::min(x1, 1.0f), y1 = std::min(y1, 1.0f);
    if (x1 <= x0 || y1 <= y0) return glm::vec4(0.0f);
    // Whole pixels, a pixel wider on each side for the edges the rasterizer rounds outwards.
    const float left = std::floor(viewport.x + (x0 * 0.5f + 0.5f) * viewport.z) - 1.0f;
    const float bottom = std::floor(viewport.y + (y0 * 0.5f + 0.5f) * viewport.w) - 1.0f;
    const float right = std::ceil(viewport.x + (x1 * 0.5f + 0.5f) * viewport.z) + 1.0f;
    const float top = std::ceil(viewport.y + (y1 * 0.5f + 0.5f) * viewport.w) + 1.0f;
    const float l = std::max(left, viewport.x), b = std::max(bottom, viewport.y);
    const float r = std::min(right, viewport.x + viewport.z), t = std::min(top, viewport.y + viewport.w);
    if (r <= l || t <= b) return glm::vec4(0.0f);
    return {l, b, r - l, t - b};
}

} // namespace vellorin
