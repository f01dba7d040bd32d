// The world-space triangles a navigation bake starts from. Walkable triangles become ground wherever their
// slope allows; obstacle triangles block, and every solid (a box, or an obstacle mesh) also carves its
// footprint out of whatever ground lies under or inside it, so hollow shells cannot hide walkable islands.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vellorin {

enum class NavArea : std::uint8_t { Walkable, Obstacle };

// A region of the plan (x, z) whose ground, between two heights, is cut away from the mesh.
struct NavCarve {
    std::vector<glm::vec2> outline; // convex, x and z
    float minY = 0.0f;
    float maxY = 0.0f;
    NavArea area = NavArea::Obstacle; // a walkable solid keeps its own top; an obstacle loses it too
};

class NavGeometry {
public:
    void addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, NavArea area);
    // A closed box of `size` centred on `center`, both in the space `toWorld` maps from.
    void addBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size, NavArea area);
    // Local vertices and index triples; an obstacle mesh carves the footprint of each of its triangles.
    void addMesh(const glm::mat4& toWorld, const std::vector<glm::vec3>& vertices,
                 const std::vector<int>& indices, NavArea area);

    const std::vector<float>& vertices() const { return vertices_; } // x, y, z per vertex
    const std::vector<int>& triangles(NavArea area) const { return area == NavArea::Walkable ? walkable_ : blocking_; }
    const std::vector<NavCarve>& carves() const { return carves_; }
    bool empty() const { return walkable_.empty(); }
    std::size_t triangleCount() const { return (walkable_.size() + blocking_.size()) / 3; }

    // Bounds of every vertex; meaningless while there are none.
    glm::vec3 boundsMin() const { return min_; }
    glm::vec3 boundsMax() const { return max_; }

    // Changes whenever anything that would change a bake changes; `salt` adds the bake's own settings.
    std::uint64_t hash(const void* salt = nullptr, std::size_t saltSize = 0) const;

private:
    int addVertex(const glm::vec3& v);

    std::vector<float> vertices_;
    std::vector<int> walkable_;
    std::vector<int> blocking_;
    std::vector<NavCarve> carves_;
    glm::vec3 min_{0.0f};
    glm::vec3 max_{0.0f};
};

} // namespace vellorin
