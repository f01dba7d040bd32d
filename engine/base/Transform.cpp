/*
 * Stores each pose relative to the parent and derives world values on demand. Setters mark the
 * transform and its descendants dirty, and localToWorld rebuilds the cached matrix when next
 * asked. A clean transform thus has clean ancestors, which lets markDirty stop early. World
 * setters convert into the parent's space and go through the local ones.
 */
#include "engine/base/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/base/GameObject.h"

namespace vellorin {

// Applied to a vector, the z turn comes first, then x, then y. Degrees (0, 90, 0) turn +z to +x.
glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 eulerFromQuat(const glm::quat& rotation) {
    // Inverse of Y * X * Z; results in 0..360 like an editor shows them.
    const glm::mat4 m = glm::mat4_cast(rotation);
    float y = 0, x = 0, z = 0;
    // The angles come out in y, x, z order and are returned as x, y, z.
    glm::extractEulerAngleYXZ(m, y, x, z);
    // For example, -90 becomes 270 and 360 becomes 0.
    auto wrap = [](float radians) {
        float d = glm::degrees(radians);
        while (d < 0) d += 360.0f;
        while (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

void Transform::setLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    markDirty();
}

void Transform::setLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    markDirty();
}

void Transform::setLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    markDirty();
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        // The recursion refreshes dirty ancestors first.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

// Composed from quaternions, not taken from the matrix, whose axes also carry scale.
glm::quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate for a turned child of an
// unevenly scaled parent.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(const glm::vec3& position) {
    // With an unrotated parent at (10, 0, 0) and scale 2, world (14, 0, 0) is stored as (2, 0, 0).
    setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(position, 1.0f)) : position);
}

void Transform::setRotation(const glm::quat& rotation) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    setPosition(position);
    setRotation(rotation);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

// Only rotates, so scale and position have no effect and the length is kept.
glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - position();
    // A target at the same spot gives no direction, so the rotation stays as it was.
    if (glm::length(direction) < 1e-6f) return;
    const glm::vec3 f = glm::normalize(direction);
    glm::vec3 r = glm::cross(worldUp, f);
    // Looking straight along worldUp leaves no sideways axis, so world z stands in for up.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are where local x, y and z end up.
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform* Transform::find(std::string_view childName) const {
    for (Transform* child : children_)
        if (child->gameObject().name() == childName) return child;
    return nullptr;
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    // Refusing itself and its own descendants keeps the tree free of loops, which the upward walks
    // need in order to end.
    if (newParent == parent_ || newParent == this || (newParent && newParent->isChildOf(*this))) return;
    // The world pose must be read before the links change, since it depends on the old parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 gives a local scale of 0.5.
        localScale_ = worldScale / parentScale;
        setPositionAndRotation(worldPosition, worldRotation);
    }
    // Needed when the local pose is kept, as no setter has run then.
    markDirty();
    // Comes last, because active-state callbacks may run and should see the finished links.
    owner_->parentChanged();
}

// True at any depth below the ancestor, but not for the transform itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::markDirty() {
    if (dirty_) return; // children of a dirty transform are dirty already
    dirty_ = true;
    for (Transform* child : children_) child->markDirty();
}

} // namespace vellorin
