#include "app/gl/GlViewCull.h"

#include <glm/matrix.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Terrain.h"

namespace vellorin {

GlViewCull::GlViewCull(const glm::mat4& toClip) : toClip_(toClip) {
    const glm::mat4 toWorld = glm::inverse(toClip);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 c = toWorld * glm::vec4(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                                corner & 4 ? 1.0f : -1.0f, 1.0f);
        const glm::vec3 world = glm::vec3(c) / c.w;
        view_.min = corner == 0 ? world : glm::min(view_.min, world);
        view_.max = corner == 0 ? world : glm::max(view_.max, world);
    }
}

bool GlViewCull::outside(const DrawItem& item) const {
    return item.mesh->bounds.outsideClip(toClip_ * item.model) || groundOutside(item);
}

bool GlViewCull::groundOutside(const DrawItem& item) const {
    const Terrain* ground = item.renderer ? item.renderer->getComponent<Terrain>() : nullptr;
    if (!ground) return false;
    const glm::vec2 from(view_.min.x, view_.min.z), to(view_.max.x, view_.max.z);
    const glm::ivec2 cells = ground->cellsUnder(from, to);
    if (cells.x > groundCellsChecked || cells.y > groundCellsChecked) return false;
    const glm::vec2 heights = ground->heightRange(from, to);
    return view_.min.y > heights.y || view_.max.y < heights.x;
}

} // namespace vellorin
