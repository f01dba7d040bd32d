// A triangle-mesh collider for static geometry (buildings, terrain). `vertices` are in the object's local
// space; `indices` name three vertices per triangle. Under a Rigidbody it is carried along as a fixed
// shape and takes no part in the body's own motion. Static and solid, it is ground for the navigation bake.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/nav/WalkableGeometry.h"
#include "engine/physics/Collider.h"

namespace vellorin {

class MeshCollider : public Collider, public WalkableGeometry {
public:
    static void describe(Describe<MeshCollider>& d);

    std::vector<glm::vec3> vertices;
    std::vector<int> indices;

    // For engine parts that generate geometry (terrain); the shape is rebuilt at the next sync.
    void setMesh(std::vector<glm::vec3> meshVertices, std::vector<int> meshIndices);

    void collectNavGeometry(NavGeometry& out) const override;

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
    bool isConvex() const override { return false; }

private:
    std::uint32_t revision_ = 0;
};

} // namespace vellorin
