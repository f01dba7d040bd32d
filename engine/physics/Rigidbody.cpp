// Rigid body component: the game-facing calls. The simulation side lives in PhysicsScene; until the body
// exists (before the first sync) velocities and pending moves wait here.
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/base/Finite.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace vellorin {

using physics_detail::toBt;
using physics_detail::toGlm;

void Rigidbody::describe(Describe<Rigidbody>& d) {
    d.field<&Rigidbody::mass>("mass")
        .field<&Rigidbody::drag>("drag")
        .field<&Rigidbody::angularDrag>("angularDrag")
        .field<&Rigidbody::useGravity>("useGravity")
        .field<&Rigidbody::isKinematic>("isKinematic");
}

// A null slot_ means there is nothing to unregister. The service is looked up rather than fetched
// with PhysicsWorld::of, which would build a new PhysicsWorld in a world that has none just to
// remove a body from it.
Rigidbody::~Rigidbody() {
    if (!slot_) return;
    if (auto* physics = world().service<PhysicsWorld>()) physics->remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::of(world()).add(*this); }

void Rigidbody::OnDisable() {
    if (!slot_) return;
    if (auto* physics = world().service<PhysicsWorld>()) physics->remove(*this);
}

glm::vec3 Rigidbody::velocity() const {
    // Both checks are needed, in this order: a slot can exist while its body is still null.
    return slot_ && slot_->body ? toGlm(slot_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& metresPerSecond) {
    if (!finite(metresPerSecond)) {
        Log::error("Rigidbody on \"" + gameObject().name() + "\": velocity must be finite; ignored");
        return;
    }
    // Stored even when the body exists, but velocity() then answers from the body, so this copy
    // can lag behind what the simulation has done since.
    velocity_ = metresPerSecond;
    if (slot_ && slot_->body) {
        slot_->body->setLinearVelocity(toBt(metresPerSecond));
        // Setting a velocity does not wake a sleeping Bullet body, so without this call it would
        // not move.
        slot_->body->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return slot_ && slot_->body ? toGlm(slot_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& radiansPerSecond) {
    if (!finite(radiansPerSecond)) {
        Log::error("Rigidbody on \"" + gameObject().name() + "\": angular velocity must be finite; ignored");
        return;
    }
    angularVelocity_ = radiansPerSecond;
    if (slot_ && slot_->body) {
        slot_->body->setAngularVelocity(toBt(radiansPerSecond));
        slot_->body->activate(true);
    }
}

glm::vec3 Rigidbody::position() const {
    // The pending target comes first so that relative moves accumulate: from x = 0, two calls of
    // MovePosition(position() + 1 on x) before a step give 1, then 2. Reading the body's pose
    // would give 1 both times.
    if (movePosition_) return *movePosition_;
    return slot_ && slot_->body ? PhysicsScene::positionOf(*slot_) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (moveRotation_) return *moveRotation_;
    return slot_ && slot_->body ? PhysicsScene::rotationOf(*slot_) : transform().rotation();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!finite(force)) {
        Log::error("Rigidbody on \"" + gameObject().name() + "\": AddForce with a force that is not finite; ignored");
        return;
    }
    // Mass is applied at the step, so a mass changed in between still counts.
    switch (mode) {
    // Each mode has its own sum because time step and mass enter differently. Two Force calls of
    // 10 N on a 2 kg body with a 0.02 s step add 20 × 0.02 / 2 = 0.2 m/s, while the same sum as
    // VelocityChange adds 20 m/s.
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingVelocity_ += force; break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& target) {
    // A later call before the step replaces the earlier target.
    if (finite(target)) movePosition_ = target;
    else Log::error("Rigidbody on \"" + gameObject().name() + "\": MovePosition to a point that is not finite; ignored");
}

void Rigidbody::MoveRotation(const glm::quat& target) {
    const float length = glm::length(target);
    // The length test rejects NaN and infinite parts as well as a near-zero quaternion, which has
    // no direction to normalise. A target of (w 2, x 0, y 0, z 0) is stored as the unit (1, 0, 0,
    // 0).
    if (std::isfinite(length) && length > 1e-6f) moveRotation_ = target / length;
    else Log::error("Rigidbody on \"" + gameObject().name() + "\": MoveRotation to a rotation that is not valid; ignored");
}

} // namespace vellorin
