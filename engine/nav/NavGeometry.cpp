// Collects world-space triangles and carve outlines for a navigation bake.
#include "engine/base/Finite.h"
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vellorin {

namespace {

// Twice the signed area of triangle o, a, b: positive when b lies to the left of the line from o
// to a, zero when the three are in line. For (0,0), (1,0), (0,1) it gives 1.
float cross2(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Monotone chain; collinear points are dropped so the outline stays strictly convex.
std::vector<glm::vec2> convexHull(std::vector<glm::vec2> points) {
    std::sort(points.begin(), points.end(), [](const glm::vec2& a, const glm::vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // Duplicates also count as collinear, so a point set that is flat in plan ends as an empty
    // outline: (0,0), (1,0), (2,0) leaves two points and fails the last check.
    if (points.size() < 3) return {};
    std::vector<glm::vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const auto& p : points) {
        while (k >= 2 && cross2(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The way back builds the other chain from the second-last point. `lower` keeps it from
    // popping anything off the finished first chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross2(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The second chain ends on the point the first one started from, so that repeat is cut off.
    hull.resize(k - 1);
    return hull.size() >= 3 ? hull : std::vector<glm::vec2>{};
}

constexpr float kMinFootprintArea = 1e-4f; // m², below which a triangle stands edge-on in plan

// A running 64-bit FNV-1a hash; the order of the calls is part of the result.
class Fnv {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 1099511628211ull;
    }
    // The count goes in first so neighbouring lists cannot blend: {0,1,2} then an empty list
    // differs from an empty list then {0,1,2}. Items are read as raw bytes, so T must hold no
    // padding or pointers.
    template <class T>
    void all(const std::vector<T>& items) {
        const std::uint64_t count = items.size();
        bytes(&count, sizeof count);
        if (!items.empty()) bytes(items.data(), items.size() * sizeof(T));
    }
    // Positions to the millimetre, so the last bit of a float computed on another build leaves the hash alone.
    void positions(const float* values, std::size_t count) {
        bytes(&count, sizeof count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto mm = static_cast<std::int64_t>(std::llround(static_cast<double>(values[i]) * 1000.0));
            bytes(&mm, sizeof mm);
        }
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

} // namespace

// The first vertex seeds both bounds; otherwise their zero start would pull the origin into them.
// Vertices are never merged.
int NavGeometry::addVertex(const glm::vec3& v) {
    if (vertices_.empty()) min_ = max_ = v;
    min_ = glm::min(min_, v);
    max_ = glm::max(max_, v);
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return static_cast<int>(vertices_.size() / 3) - 1;
}

// A triangle with a non-finite corner is dropped whole, before it can touch the bounds. Obstacles
// also leave a carve with the triangle's own heights, which addMesh widens afterwards.
void NavGeometry::addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, NavArea area) {
    if (!finite(a) || !finite(b) || !finite(c)) return;
    auto& list = area == NavArea::Walkable ? walkable_ : blocking_;
    const int first = addVertex(a);
    addVertex(b);
    addVertex(c);
    list.insert(list.end(), {first, first + 1, first + 2});
    if (area == NavArea::Obstacle) {
        const float lo = std::min({a.y, b.y, c.y});
        const float hi = std::max({a.y, b.y, c.y});
        // A vertical triangle projects to a line and gets no carve; it still blocks through its
        // indices.
        std::vector<glm::vec2> outline = convexHull({{a.x, a.z}, {b.x, b.z}, {c.x, c.z}});
        if (!outline.empty() && std::abs(cross2(outline[0], outline[1], outline[2])) > kMinFootprintArea)
            carves_.push_back({std::move(outline), lo, hi, area});
    }
}

// Unlike a lone triangle, a box leaves a carve for either area.
void NavGeometry::addBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size, NavArea area) {
    const glm::vec3 h = size * 0.5f;
    std::array<glm::vec3, 8> c;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local = center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        c[i] = glm::vec3(toWorld * glm::vec4(local, 1.0f));
        // Leaving here, before the first addVertex, means a rejected box stores nothing.
        if (!finite(c[i])) return;
    }
    // Faces by corner index (bit 0 = +x, bit 1 = +y, bit 2 = +z), each wound to face outwards.
    static constexpr int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    auto& list = area == NavArea::Walkable ? walkable_ : blocking_;
    int base = -1;
    for (const auto& corner : c) {
        const int index = addVertex(corner);
        if (base < 0) base = index;
    }
    // Each quad splits along its first and third corners. With base 8, face {0,4,6,2} becomes
    // 8,12,14 and 8,14,10.
    for (const auto& f : faces) list.insert(list.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
    std::vector<glm::vec2> plan;
    float lo = c[0].y, hi = c[0].y;
    for (const auto& corner : c) {
        plan.emplace_back(corner.x, corner.z);
        lo = std::min(lo, corner.y);
        hi = std::max(hi, corner.y);
    }
    // An upright box projects its eight corners onto four points, and the hull drops the repeats.
    if (auto outline = convexHull(std::move(plan)); !outline.empty()) carves_.push_back({std::move(outline), lo, hi, area});
}

void NavGeometry::addMesh(const glm::mat4& toWorld, const std::vector<glm::vec3>& vertices,
                          const std::vector<int>& indices, NavArea area) {
    std::vector<glm::vec3> world;
    world.reserve(vertices.size());
    float lo = 0.0f, hi = 0.0f;
    for (const auto& v : vertices) {
        world.emplace_back(toWorld * glm::vec4(v, 1.0f));
        lo = world.size() == 1 ? world.back().y : std::min(lo, world.back().y);
        hi = world.size() == 1 ? world.back().y : std::max(hi, world.back().y);
    }
    // Carves from earlier calls sit below this mark and keep their own heights.
    const std::size_t carvesBefore = carves_.size();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        const int n = static_cast<int>(world.size());
        // A bad index costs only its own triangle; one or two indices left over at the end are
        // ignored.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        addTriangle(world[a], world[b], world[c], area);
    }
    // The whole mesh is one solid: every footprint reaches from its lowest to its highest point.
    for (std::size_t i = carvesBefore; i < carves_.size(); ++i) {
        carves_[i].minY = lo;
        carves_[i].maxY = hi;
    }
}

// Adding the same shapes in another order gives another hash, since vertices and indices are read
// as stored.
std::uint64_t NavGeometry::hash(const void* salt, std::size_t saltSize) const {
    Fnv h;
    if (salt) h.bytes(salt, saltSize);
    h.positions(vertices_.data(), vertices_.size());
    h.all(walkable_);
    h.all(blocking_);
    for (const auto& carve : carves_) {
        // Carves are hashed field by field because the struct holds a vector, whose bytes include
        // a heap address. The outline is read as a flat run of x, z pairs.
        h.positions(reinterpret_cast<const float*>(carve.outline.data()), carve.outline.size() * 2);
        h.positions(&carve.minY, 1);
        h.positions(&carve.maxY, 1);
        h.bytes(&carve.area, sizeof carve.area);
    }
    return h.value();
}

} // namespace vellorin
