// Plans with the path finder's corridor search and its straight path through every crossing, then fills in
// ground heights; walking is interpolation along the stored points.
#include "engine/nav/NavRoute.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include <DetourNavMeshQuery.h>

namespace vellorin {

namespace {
constexpr int kMaxPolys = 2048;
constexpr int kMaxStraight = 4096;
constexpr float kSampleSpacing = 1.0f; // m between height samples on a long stretch inside one polygon
} // namespace

void NavRoute::clear() {
    points_.clear();
    lengths_.clear();
    segment_ = 0;
    along_ = remaining_ = 0.0f;
    partial_ = false;
}

// Every failure returns before a point is stored, so planned() stays false, while position()
// already answers `from`.
bool NavRoute::plan(const dtNavMeshQuery& query, const dtQueryFilter& filter, unsigned int fromPoly, const glm::vec3& from,
                    unsigned int toPoly, const glm::vec3& to) {
    clear();
    at_ = from;
    static thread_local dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    const dtStatus found = query.findPath(fromPoly, toPoly, &from.x, &to.x, &filter, polys, &polyCount, kMaxPolys);
    if (dtStatusFailed(found) || polyCount == 0) return false;
    glm::vec3 end = to;
    // The search can end on another polygon when the goal is out of reach or the buffer is full;
    // the end then moves to the closest point on the last polygon reached.
    partial_ = polys[polyCount - 1] != toPoly;
    if (partial_) query.closestPointOnPoly(polys[polyCount - 1], &to.x, &end.x, nullptr);

    static thread_local float straight[kMaxStraight * 3];
    static thread_local dtPolyRef refs[kMaxStraight];
    int count = 0;
    if (dtStatusFailed(query.findStraightPath(&from.x, &end.x, polys, polyCount, straight, nullptr, refs, &count,
                                              kMaxStraight, DT_STRAIGHTPATH_ALL_CROSSINGS)) ||
        count == 0)
        return false;
    points_.emplace_back(from);
    // Entry 0 is the start itself, already stored above.
    for (int i = 1; i < count; ++i) {
        const glm::vec3 a = points_.back();
        const glm::vec3 b{straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]};
        // A 3.5 m stretch gives 3 steps, so two points go in between, about 1.17 m apart; under 2
        // m none is added.
        const int steps = static_cast<int>(std::floor(glm::distance(a, b) / kSampleSpacing));
        for (int s = 1; s < steps; ++s) {
            glm::vec3 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
            float height = p.y;
            // With all crossings returned, the stretch from corner i - 1 stays inside the polygon
            // entered there; if the lookup fails, the interpolated height stands.
            if (dtStatusSucceed(query.getPolyHeight(refs[i - 1], &p.x, &height))) p.y = height;
            points_.push_back(p);
        }
        points_.push_back(b);
    }
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        lengths_.push_back(glm::distance(points_[i], points_[i + 1]));
        remaining_ += lengths_.back();
    }
    return true;
}

// With segments of 2 and 3 m and 1.5 m walked, advancing 1 m uses up the last 0.5 m of the first
// and ends 0.5 m into the second, leaving 2.5 m.
const glm::vec3& NavRoute::advance(float distance) {
    while (distance > 0.0f && segment_ < lengths_.size()) {
        const float left = lengths_[segment_] - along_;
        // Landing exactly on a corner moves on to the next segment, which also steps over segments
        // of zero length.
        if (distance < left) {
            along_ += distance;
            remaining_ -= distance;
            break;
        }
        distance -= left;
        remaining_ -= left;
        ++segment_;
        along_ = 0.0f;
    }
    if (segment_ >= lengths_.size()) {
        remaining_ = 0.0f;
        at_ = points_.empty() ? at_ : points_.back();
        return at_;
    }
    const float t = lengths_[segment_] > 0.0f ? along_ / lengths_[segment_] : 0.0f;
    at_ = points_[segment_] + (points_[segment_ + 1] - points_[segment_]) * t;
    // Repeated subtraction can round to slightly below zero.
    remaining_ = std::max(remaining_, 0.0f);
    return at_;
}

glm::vec3 NavRoute::ahead(float distance) const {
    // Counting from the start of the current segment lets the loop compare against whole lengths
    // without moving the walker.
    float left = distance + along_;
    for (std::size_t i = segment_; i < lengths_.size(); ++i) {
        if (left < lengths_[i]) return points_[i] + (points_[i + 1] - points_[i]) * (left / lengths_[i]);
        left -= lengths_[i];
    }
    return points_.empty() ? at_ : points_.back();
}

} // namespace vellorin
