// A ray in world space: cameras make them from screen points, physics casts them.
#pragma once

#include <glm/vec3.hpp>

namespace vellorin {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length

    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

} // namespace vellorin
