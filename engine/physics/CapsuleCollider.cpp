// Capsule collider shape: the radius scales with the larger of the two cross axes, the length with its own.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/base/Log.h"

namespace vellorin {

namespace {
// Floor for the scaled radius, so that a zero radius or a zero cross scale still gives the capsule
// some thickness.
constexpr float minimumRadius = 0.001f;
} // namespace

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    d.inherit<Collider>()
        .field<&CapsuleCollider::center>("center")
        .field<&CapsuleCollider::radius>("radius")
        .field<&CapsuleCollider::height>("height")
        .field<&CapsuleCollider::direction>("direction");
}

Collider::ShapeKey CapsuleCollider::shapeKey() const {
    // Each field that buildShape reads must appear here, because a change it does not show causes
    // no rebuild.
    return {{center.x, center.y, center.z, radius, height, static_cast<float>(direction)}, 0};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const glm::vec3& scale) const {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        Log::error(where() + ": direction must be 0 (X), 1 (Y) or 2 (Z), not " + std::to_string(direction) +
                   "; using 1");
        axis = 1;
    }
    const glm::vec3 s = glm::abs(scale);
    // The modulo picks the two axes other than the capsule's own: axis 2 gives 0 and 1.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(checkedLength("radius", radius) * across, minimumRadius);
    // Bullet takes only the straight part between the cap centres, so both caps come off the full
    // height: height 2, radius 0.5 and scale 1 leave 1. A height below the diameter leaves 0,
    // which is a sphere.
    const float straight = std::max(checkedLength("height", height) * s[axis] - 2.0f * r, 0.0f);
    switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
    default: return std::make_unique<btCapsuleShape>(r, straight);
    }
}

} // namespace vellorin
