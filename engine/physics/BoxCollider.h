// A box collider: `size` is the full edge length on each local axis, centred at `center`. A static, solid
// box (a building, a wall, a crate) is part of the navigation bake: agents walk on it where they can reach
// its top and around it everywhere else.
#pragma once

#include "engine/nav/WalkableGeometry.h"
#include "engine/physics/Collider.h"

namespace vellorin {

class BoxCollider : public Collider, public WalkableGeometry {
public:
    static void describe(Describe<BoxCollider>& d);

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    void collectNavGeometry(NavGeometry& out) const override;

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
    glm::vec3 shapeOffset() const override { return center; }
};

} // namespace vellorin
