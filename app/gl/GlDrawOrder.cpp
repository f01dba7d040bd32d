/*
 * Splits one camera's items into opaque and see-through lists and sorts the opaque ones. The order
 * of calls is clear, add for each item, then finish; until finish runs, opaque() is empty. The
 * lists hold pointers, so the items must outlive them.
 */
#include "app/gl/GlDrawOrder.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace vellorin {

void GlDrawOrder::clear() {
    ordered_.clear();
    opaque_.clear();
    seeThrough_.clear();
}

void GlDrawOrder::add(const DrawItem& item, const glm::vec3& camera) {
    if (item.material->transparent()) {
        seeThrough_.push_back(&item);
        return;
    }
    const Bounds box = item.mesh->bounds.transformed(item.model);
    const glm::vec3 nearest = glm::clamp(camera, box.min, box.max);
    // A box of 20 x 1 x 20 has a half diagonal of about 14.2, so it is ground while its centre is
    // nearer than that.
    const bool ground = 0.5f * glm::length(box.size()) > glm::length(box.center() - camera);
    ordered_.push_back({ground, glm::length(nearest - camera), &item});
}

void GlDrawOrder::finish() {
    std::stable_sort(ordered_.begin(), ordered_.end(), [](const Ordered& a, const Ordered& b) {
        return a.ground != b.ground ? b.ground : a.distance < b.distance;
    });
    opaque_.clear();
    for (const Ordered& o : ordered_) opaque_.push_back(o.item);
}

} // namespace vellorin
