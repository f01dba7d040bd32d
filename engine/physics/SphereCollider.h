// A sphere collider. A non-uniform scale grows the sphere by its largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace vellorin {

class SphereCollider : public Collider {
public:
    static void describe(Describe<SphereCollider>& d);

    glm::vec3 center{0.0f};
    float radius = 0.5f;

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
    glm::vec3 shapeOffset() const override { return center; }
};

} // namespace vellorin
