// The Bullet world of a PhysicsWorld: which pairs may touch, registration of colliders and bodies, and the
// fixed step with what happens just before it (forces, moves, drag) and just after it (poses written back).
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <utility>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/physics/BulletMath.h"

namespace vellorin {

using physics_detail::BodySlot;
using physics_detail::ColliderSlot;
using physics_detail::ObjectInfo;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {

enum class Motion { Static, Kinematic, Dynamic };

const ObjectInfo* infoOf(const btBroadphaseProxy* proxy) {
    return static_cast<const ObjectInfo*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

Motion motionOf(const ObjectInfo& info) {
    if (!info.body) return Motion::Static;
    return info.body->kinematic ? Motion::Kinematic : Motion::Dynamic;
}

bool isTrigger(const ObjectInfo& info) { return info.collider && info.collider->trigger; }

// Pairs worth testing: anything against a dynamic body; a trigger against a kinematic body. Two static or
// kinematic solids never report each other, nor do the parts of one body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const ObjectInfo* a = infoOf(proxy0);
        const ObjectInfo* b = infoOf(proxy1);
        if (!a || !b || (a->body && a->body == b->body)) return false;
        if (!a->collider && a->body->children.empty()) return false;
        if (!b->collider && b->body->children.empty()) return false;
        const Motion ma = motionOf(*a), mb = motionOf(*b);
        if (ma == Motion::Dynamic || mb == Motion::Dynamic) return true;
        return (isTrigger(*a) || isTrigger(*b)) && (ma == Motion::Kinematic || mb == Motion::Kinematic);
    }
};

glm::vec3 damp(const glm::vec3& v, float perSecond, float seconds) { return v / (1.0f + perSecond * seconds); }

} // namespace

PhysicsScene::PhysicsScene(World& world)
    : world_(world), dispatcher_(&configuration_),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &configuration_)),
      filter_(std::make_unique<PairFilter>()) {
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static colliders are left asleep and their bounds refreshed only when they move.
    dynamics_->setForceUpdateAllAabbs(false);
}

PhysicsScene::~PhysicsScene() {
    for (auto& body : bodies_) {
        if (body->body) detach(*body->body);
        body->rigidbody->slot_ = nullptr;
    }
    for (auto& slot : colliders_) {
        if (slot->object) dynamics_->removeCollisionObject(slot->object.get());
        slot->collider->slot_ = nullptr;
    }
}

void PhysicsScene::add(Collider& collider) {
    if (collider.slot_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    slot->ref = Ref<Collider>(&collider);
    slot->id = nextId_++;
    collider.slot_ = slot.get();
    colliders_.push_back(std::move(slot));
    dirty_ = true;
}

void PhysicsScene::remove(Collider& collider) {
    ColliderSlot* slot = collider.slot_;
    if (!slot) return;
    unplace(*slot);
    collider.slot_ = nullptr;
    std::erase_if(colliders_, [&](const std::unique_ptr<ColliderSlot>& s) { return s.get() == slot; });
    dirty_ = true;
}

void PhysicsScene::add(Rigidbody& rigidbody) {
    if (rigidbody.slot_) return;
    const GameObject* object = &rigidbody.gameObject();
    if (bodyByObject_.count(object)) {
        Log::error("Rigidbody on \"" + object->name() + "\": the object already has a Rigidbody; this one is ignored");
        return;
    }
    auto body = std::make_unique<BodySlot>();
    body->rigidbody = &rigidbody;
    body->ref = Ref<Rigidbody>(&rigidbody);
    body->info.body = body.get();
    rigidbody.slot_ = body.get();
    bodyByObject_[object] = body.get();
    bodies_.push_back(std::move(body));
    dirty_ = true;
}

void PhysicsScene::remove(Rigidbody& rigidbody) {
    BodySlot* body = rigidbody.slot_;
    if (!body) return;
    // Its colliders fall back to static (or to a body further up) at the next sync.
    for (ColliderSlot* slot : std::vector<ColliderSlot*>(body->children)) unplace(*slot);
    for (ColliderSlot* slot : std::vector<ColliderSlot*>(body->attached)) unplace(*slot);
    if (body->body) {
        rigidbody.velocity_ = toGlm(body->body->getLinearVelocity());
        rigidbody.angularVelocity_ = toGlm(body->body->getAngularVelocity());
        detach(*body->body);
    }
    rigidbody.slot_ = nullptr;
    bodyByObject_.erase(&rigidbody.gameObject());
    std::erase_if(bodies_, [&](const std::unique_ptr<BodySlot>& b) { return b.get() == body; });
    dirty_ = true;
}

void PhysicsScene::syncIfStale() {
    if (dirty_ || syncedFrame_ != world_.frameCount()) sync();
}

void PhysicsScene::step(float seconds) {
    syncIfStale();
    for (auto& body : bodies_) applyPending(*body, seconds);
    dynamics_->stepSimulation(seconds, 0, seconds);
    writeBack();
    // Bullet's contacts describe the poses before the step's motion; a fast body stopped at a wall by
    // its sweep is only touching it now. Contacts are read at the new poses, so entries come with the
    // step that brought a pair together.
    dynamics_->performDiscreteCollisionDetection();
    collectContacts();
    ++steps_;
}

void PhysicsScene::applyPending(BodySlot& slot, float seconds) {
    if (!slot.body) return;
    Rigidbody& rb = *slot.rigidbody;
    btRigidBody& body = *slot.body;
    if (rb.movePosition_ || rb.moveRotation_) {
        const btTransform pose = toBt(rb.position(), rb.rotation()) * slot.frame;
        body.setWorldTransform(pose);
        // A kinematic body keeps its previous pose as the start of the move, so it sweeps and pushes.
        if (!slot.kinematic) body.setInterpolationWorldTransform(pose);
        body.activate(true);
        slot.moved = true;
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
    }
    const glm::vec3 force = rb.pendingForce_ + rb.pendingAcceleration_ * slot.mass;
    const glm::vec3 change = rb.pendingVelocity_ + rb.pendingImpulse_ / slot.mass;
    rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocity_ = glm::vec3(0.0f);
    glm::vec3 velocity = toGlm(body.getLinearVelocity());
    if (!slot.kinematic) {
        if (force != glm::vec3(0.0f) || change != glm::vec3(0.0f)) body.activate(true);
        body.applyCentralForce(toBt(force));
        velocity = damp(velocity + change, slot.drag, seconds);
        body.setLinearVelocity(toBt(velocity));
        body.setAngularVelocity(toBt(damp(toGlm(body.getAngularVelocity()), slot.angularDrag, seconds)));
    }
    slot.stepVelocity = velocity;
}

void PhysicsScene::writeBack() {
    std::vector<BodySlot*> written;
    // Parents before children, so a child body's world pose is not shifted by its parent's write.
    for (auto& slot : bodies_) {
        if (!slot->body) continue;
        const bool simulated = !slot->kinematic && slot->body->isActive();
        if (!simulated && !slot->moved) continue;
        slot->rigidbody->transform().setPositionAndRotation(positionOf(*slot), rotationOf(*slot));
        slot->moved = false;
        written.push_back(slot.get());
    }
    for (BodySlot* slot : written) {
        slot->synced = slot->rigidbody->transform().localToWorld();
        for (ColliderSlot* attached : slot->attached) followTransform(*attached);
    }
}

glm::vec3 PhysicsScene::positionOf(const BodySlot& slot) {
    return toGlm((slot.body->getWorldTransform() * slot.frame.inverse()).getOrigin());
}

glm::quat PhysicsScene::rotationOf(const BodySlot& slot) {
    return toGlm((slot.body->getWorldTransform() * slot.frame.inverse()).getRotation());
}

void PhysicsScene::deliverEvents() {
    const std::vector<PendingEvent> events = std::exchange(events_, {});
    for (const PendingEvent& event : events) deliver(event);
}

} // namespace vellorin
