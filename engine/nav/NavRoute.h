// A path planned once per destination for an agent that walks alone: the corners of the shortest way over the
// mesh, with points added at every polygon crossing and at least every metre so that the walk keeps to the
// ground's height between corners. Walking it costs a few additions a frame; nothing is searched again until
// the destination changes.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

class dtNavMeshQuery;
class dtQueryFilter;

namespace vellorin {

class NavRoute {
public:
    // From a point on polygon `fromPoly` toward `to` on `toPoly`; false when no path leaves the start.
    bool plan(const dtNavMeshQuery& query, const dtQueryFilter& filter, unsigned int fromPoly, const glm::vec3& from,
              unsigned int toPoly, const glm::vec3& to);
    void clear();

    bool planned() const { return !points_.empty(); }
    bool partial() const { return partial_; }        // the path ends short of the destination
    const glm::vec3& end() const { return points_.back(); }
    float remaining() const { return remaining_; }
    const glm::vec3& position() const { return at_; }

    // Moves `distance` further along, stopping at the end; returns where that is.
    const glm::vec3& advance(float distance);
    // The point `distance` further along than the current one (the end when the path is shorter).
    glm::vec3 ahead(float distance) const;

private:
    std::vector<glm::vec3> points_;
    std::vector<float> lengths_; // of each segment: points_[i] to points_[i + 1]
    std::size_t segment_ = 0;
    float along_ = 0.0f;         // m into the current segment
    float remaining_ = 0.0f;
    glm::vec3 at_{0.0f};
    bool partial_ = false;
};

} // namespace vellorin
