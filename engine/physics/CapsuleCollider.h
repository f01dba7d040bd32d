// A capsule collider: a cylinder with round ends along one local axis (`direction` 0 = X, 1 = Y, 2 = Z).
// `height` is the full length including both ends; it is never less than twice the radius.
#pragma once

#include "engine/physics/Collider.h"

namespace vellorin {

class CapsuleCollider : public Collider {
public:
    static void describe(Describe<CapsuleCollider>& d);

    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
    glm::vec3 shapeOffset() const override { return center; }
};

} // namespace vellorin
