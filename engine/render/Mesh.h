// Triangle mesh data shared by renderers: positions, normals, texture coordinates, indices and bounds.
// Front faces wind clockwise as seen from outside; in the engine's left-handed axes that makes
// cross(b - a, c - a) point out of the surface, the same way as the vertex normals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vellorin {

// An axis-aligned box.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    // The box around this one after `transform` (exact for the corners, so loose under rotation).
    Bounds transformed(const glm::mat4& transform) const;
    // True when `toClip` puts all eight corners beyond one clip plane: nothing of the box can be seen through it.
    bool outsideClip(const glm::mat4& toClip) const;
};

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices; // three per triangle
    Bounds bounds;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    void recalculateBounds();
    // True when every array has one entry per vertex and every index names a vertex.
    bool consistent() const;
};

} // namespace vellorin
