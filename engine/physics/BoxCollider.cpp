// Box collider shape: Bullet box with its collision margin kept inside the box.
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/base/Transform.h"
#include "engine/nav/NavGeometry.h"
#include "engine/physics/BulletMath.h"

namespace vellorin {

namespace {
constexpr float minimumHalfExtent = 0.001f;
constexpr float defaultMargin = 0.04f;
} // namespace

void BoxCollider::describe(Describe<BoxCollider>& d) {
    d.inherit<Collider>().field<&BoxCollider::center>("center").field<&BoxCollider::size>("size");
}

Collider::ShapeKey BoxCollider::shapeKey() const {
    return {{center.x, center.y, center.z, size.x, size.y, size.z, 0.0f, 0.0f}, 0};
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(checkedLengths("size", size) * glm::abs(scale) * 0.5f, glm::vec3(minimumHalfExtent));
    auto box = std::make_unique<btBoxShape>(physics_detail::toBt(half));
    // A thin box keeps its full thickness only when the margin is smaller than half of it.
    box->setMargin(std::min(defaultMargin, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

void BoxCollider::collectNavGeometry(NavGeometry& out) const {
    if (isNavGeometry()) out.addBox(transform().localToWorld(), center, size, NavArea::Walkable);
}

} // namespace vellorin
