/*
 * Turns a camera's clip cube into world corners, a box round them and an eye, once per view, then
 * tests draw items against these. A mesh's bounds are tried in clip space first, and the ground's
 * triangles are walked only when the bounds cannot rule the item out. Ground that spans too many
 * cells is reported as not outside, which costs a draw but leaves no hole in the picture.
 */
#include "app/gl/GlViewCull.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Terrain.h"

namespace vellorin {

GlViewCull::GlViewCull(const CameraDraw& draw, const glm::mat4& narrowing)
    : toClip_(narrowing * draw.projection * draw.view) {
    const bool perspective = draw.projection[2][3] != 0.0f;
    // The w lets one formula in unseen serve both kinds of view: 1 makes a point, 0 a direction,
    // from which the triangle's position drops out.
    eye_ = perspective ? glm::vec4(draw.position, 1.0f) : glm::inverse(draw.view) * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    const glm::mat4 toWorld = glm::inverse(toClip_);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 c = toWorld * glm::vec4(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                                corner & 4 ? 1.0f : -1.0f, 1.0f);
        const glm::vec3 world = glm::vec3(c) / c.w;
        corners_[static_cast<std::size_t>(corner)] = world;
        view_.min = corner == 0 ? world : glm::min(view_.min, world);
        view_.max = corner == 0 ? world : glm::max(view_.max, world);
    }
    // Corners 0 and 2 differ only in the y bit, so their distance is the near end's height: 2
    // units give 2 / 2048, about 0.001. Without perspective the limit stays 0, as unseen then
    // measures a slope, not a distance.
    if (perspective) edgeOnHeight_ = glm::distance(corners_[0], corners_[2]) * edgeOn;
}

bool GlViewCull::outside(const DrawItem& item) const {
    return item.mesh->bounds.outsideClip(toClip_ * item.model) || groundOutside(item);
}

// The ground's triangles as its grid splits them, each checked on its own.
bool GlViewCull::groundOutside(const DrawItem& item) const {
    const Terrain* ground = item.renderer ? item.renderer->getComponent<Terrain>() : nullptr;
    if (!ground || ground->samplesPerSide() < 2) return false;
    const glm::ivec4 span = ground->samplesUnder({view_.min.x, view_.min.z}, {view_.max.x, view_.max.z});
    // Columns 3 to 19 are 16 cells and still checked; 3 to 20 are not. A span without cells skips
    // the loops and counts as outside.
    if (span.z - span.x > groundCellsChecked || span.w - span.y > groundCellsChecked) return false;
    const float cells = static_cast<float>(ground->samplesPerSide() - 1);
    const auto point = [&](int column, int row) {
        const glm::vec3 local(static_cast<float>(column) * ground->size.x / cells,
                              ground->heightSample(column, row) * ground->size.y,
                              static_cast<float>(row) * ground->size.z / cells);
        return glm::vec3(item.model * glm::vec4(local, 1.0f));
    };
    for (int row = span.y; row < span.w; ++row)
        for (int column = span.x; column < span.z; ++column) {
            const glm::vec3 p00 = point(column, row), p10 = point(column + 1, row);
            const glm::vec3 p01 = point(column, row + 1), p11 = point(column + 1, row + 1);
            if (!unseen(p00, p01, p11) || !unseen(p00, p11, p10)) return false;
        }
    return true;
}

// Unseen when the eye is not above the triangle's plane (its face turns away, or is seen edge-on) or the whole
// view lies on one side of that plane.
bool GlViewCull::unseen(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) const {
    const glm::vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    if (length <= 0.0f) return true;
    // Pointing the normal up makes the order of a, b and c irrelevant.
    const glm::vec3 up = (normal.y < 0.0f ? -normal : normal) / length;
    if (glm::dot(up, glm::vec3(eye_) - a * eye_.w) <= edgeOnHeight_) return true;
    const auto side = [&](const glm::vec3& p) { return glm::dot(up, p - a) > 0.0f; };
    const bool first = side(corners_[0]);
    return std::all_of(corners_.begin() + 1, corners_.end(), [&](const glm::vec3& p) { return side(p) == first; });
}

} // namespace vellorin
