// Static ground or obstacle geometry written in a scene: a box (centre and size in the object's space) or,
// when `vertices` is given, a triangle list. It goes into the navigation bake as walkable ground, or with
// `obstacle` set as a solid that agents walk around.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"
#include "engine/nav/WalkableGeometry.h"

namespace vellorin {

class NavMeshSurface : public Component, public WalkableGeometry {
public:
    static void describe(Describe<NavMeshSurface>& d);

    glm::vec3 center{0.0f};           // box centre, object space
    glm::vec3 size{1.0f, 1.0f, 1.0f}; // box size, object space, every side > 0
    std::vector<glm::vec3> vertices;  // object space; when not empty the box is not used
    std::vector<int> triangles;       // index triples into `vertices`
    bool obstacle = false;            // blocks instead of being walked on

    void collectNavGeometry(NavGeometry& out) const override;

private:
    bool meshIsValid() const;
};

} // namespace vellorin
