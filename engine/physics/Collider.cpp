// Collider registration with the world's physics and the checks every shape applies to content values.
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vellorin {

void Collider::describe(Describe<Collider>& d) {
    d.field<&Collider::isTrigger>("isTrigger").field<&Collider::walkable>("walkable");
}

Collider::~Collider() {
    // A null slot_ means there is nothing to remove, so the world is not asked at all. By now the
    // derived collider is already destroyed, so the removal must not call shapeKey or buildShape,
    // which are pure virtual here.
    if (!slot_) return;
    if (auto* physics = world().service<PhysicsWorld>()) physics->remove(*this);
}

// Looked up afresh at each call, not cached, so the answer follows changes in the object
// hierarchy.
Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { PhysicsWorld::of(world()).add(*this); }

void Collider::OnDisable() {
    if (!slot_) return;
    if (auto* physics = world().service<PhysicsWorld>()) physics->remove(*this);
}

std::string Collider::where() const { return type().name + " on \"" + gameObject().name() + "\""; }

float Collider::checkedLength(const char* field, float value) const {
    if (std::isfinite(value) && value >= 0.0f) return value;
    // A negative length loses its sign, so -2 becomes 2; NaN and both infinities become 0.
    const float fixed = std::isfinite(value) ? -value : 0.0f;
    Log::error(where() + ": " + field + " must be a finite number of at least 0, not " + std::to_string(value) +
               "; using " + std::to_string(fixed));
    return fixed;
}

glm::vec3 Collider::checkedLengths(const char* field, const glm::vec3& value) const {
    const std::string name(field);
    // Each axis is checked under its own name, such as "size.y", so one bad axis leaves the other
    // two as they were.
    return {checkedLength((name + ".x").c_str(), value.x), checkedLength((name + ".y").c_str(), value.y),
            checkedLength((name + ".z").c_str(), value.z)};
}

glm::vec3 Collider::checkedOffset(const char* field, const glm::vec3& value) const {
    // Unlike a length, an offset is replaced as a whole: one bad component resets all three.
    if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z)) return value;
    Log::error(where() + ": " + field + " must be finite; using (0, 0, 0)");
    return glm::vec3(0.0f);
}

} // namespace vellorin
