// Bounds and consistency checks for mesh data.
#include "engine/render/Mesh.h"

#include <algorithm>

#include <glm/vec4.hpp>

namespace vellorin {

Bounds Bounds::transformed(const glm::mat4& transform) const {
    Bounds out;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks min or max on one axis: 5, binary 101, is max.x, min.y, max.z.
        const glm::vec3 local{corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z};
        const glm::vec3 world = glm::vec3(transform * glm::vec4(local, 1.0f));
        // Corner 0 seeds the box; growing from the default zeros would pull the origin into it.
        out.min = corner == 0 ? world : glm::min(out.min, world);
        out.max = corner == 0 ? world : glm::max(out.max, world);
    }
    return out;
}

// Compares with w instead of dividing by it, which would flip signs for corners behind the camera.
// All eight must be beyond the same plane, so a box off to one corner of the view may still return
// false: that means possibly visible.
bool Bounds::outsideClip(const glm::mat4& toClip) const {
    int beyond[6] = {};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 c = toClip * glm::vec4(corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y,
                                                corner & 4 ? max.z : min.z, 1.0f);
        beyond[0] += c.x < -c.w;
        beyond[1] += c.x > c.w;
        beyond[2] += c.y < -c.w;
        beyond[3] += c.y > c.w;
        beyond[4] += c.z < -c.w;
        beyond[5] += c.z > c.w;
    }
    return std::any_of(std::begin(beyond), std::end(beyond), [](int n) { return n == 8; });
}

void Mesh::recalculateBounds() {
    bounds = {};
    // A mesh without vertices keeps a zero-sized box at the origin, and front() is not called on
    // an empty vector.
    if (positions.empty()) return;
    bounds.min = bounds.max = positions.front();
    for (const glm::vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

bool Mesh::consistent() const {
    const std::size_t n = positions.size();
    if (normals.size() != n || uvs.size() != n || indices.size() % 3 != 0) return false;
    // An index equal to the vertex count already fails: with 3 positions only 0, 1 and 2 pass. An
    // entirely empty mesh counts as consistent.
    return std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
}

} // namespace vellorin
