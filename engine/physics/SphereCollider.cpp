// Sphere collider shape.
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace vellorin {

namespace {
constexpr float minimumRadius = 0.001f;
} // namespace

void SphereCollider::describe(Describe<SphereCollider>& d) {
    d.inherit<Collider>().field<&SphereCollider::center>("center").field<&SphereCollider::radius>("radius");
}

// Holds every field the sphere's geometry and placement depend on, so a change to center or radius
// changes the key.
Collider::ShapeKey SphereCollider::shapeKey() const { return {{center.x, center.y, center.z, radius}, 0}; }

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    // Mirrored axes count by size: radius 0.5 at scale (1, -3, 2) gives 0.5 × 3 = 1.5. A zero
    // scale ends at minimumRadius.
    const float r = checkedLength("radius", radius) * std::max({s.x, s.y, s.z});
    return std::make_unique<btSphereShape>(std::max(r, minimumRadius));
}

} // namespace vellorin
