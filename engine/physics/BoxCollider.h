// A box collider: `size` is the full edge length on each local axis, centred at `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace vellorin {

class BoxCollider : public Collider {
public:
    static void describe(Describe<BoxCollider>& d);

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
    glm::vec3 shapeOffset() const override { return center; }
};

} // namespace vellorin
