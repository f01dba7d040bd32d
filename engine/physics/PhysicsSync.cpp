// Keeping Bullet in step with the scene: where each collider belongs (its body's compound, carried along
// by a body, or static), rebuilt shapes when fields or scale change, bodies rebuilt when their settings or
// parts change, and poses taken from transforms that the game moved.
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/physics/BulletMath.h"

namespace vellorin {

using physics_detail::BodySlot;
using physics_detail::ColliderSlot;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {

// Compares raw bytes rather than values, so an unchanged NaN counts as unchanged, where == would
// report a change at every sync. The price is that 0.0 and -0.0 differ, which costs only a
// needless refresh.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

btTransform offsetBy(const glm::vec3& offset) { return btTransform(btQuaternion::getIdentity(), toBt(offset)); }

// Carries position and rotation but no scale. Scale reaches Bullet through buildShape and through
// offsets multiplied by it.
btTransform poseOf(const Transform& t) { return toBt(t.position(), t.rotation()); }

// NaN and infinity fail the isfinite test before any comparison. With positive set, 0 is refused
// as well, which mass needs because applyPending divides by it.
float checkedSetting(const Rigidbody& rb, const char* field, float value, float fallback, bool positive) {
    if (std::isfinite(value) && (positive ? value > 0.0f : value >= 0.0f)) return value;
    Log::error("Rigidbody on \"" + rb.gameObject().name() + "\": " + field + " must be a finite number " +
               (positive ? "above 0" : "of at least 0") + ", not " + std::to_string(value) + "; using " +
               std::to_string(fallback));
    return fallback;
}

// Goes field by field because Settings may end in padding after its two bools, and a memcmp of the
// whole struct would compare those undefined bytes too.
bool sameSettings(const BodySlot::Settings& a, const BodySlot::Settings& b) {
    return sameBits(a.mass, b.mass) && sameBits(a.drag, b.drag) && sameBits(a.angularDrag, b.angularDrag) &&
           a.useGravity == b.useGravity && a.isKinematic == b.isKinematic;
}

} // namespace

// The order matters: syncCollider fills the bodies' part lists and raises rebuild or posesChanged,
// and syncBody then acts on those flags in the same pass. dirty_ is cleared first, so an unplace
// during the pass can set it again and the next syncIfStale runs another sync.
void PhysicsScene::sync() {
    syncedFrame_ = world_.frameCount();
    dirty_ = false;
    staticMoved_ = false;
    for (auto& body : bodies_) readSettings(*body);
    for (auto& slot : colliders_) syncCollider(*slot);
    for (auto& body : bodies_) syncBody(*body);
    sortBodiesByDepth();
    // A body resting on something that moved must notice.
    if (staticMoved_)
        for (auto& body : bodies_)
            if (!body->kinematic && body->body) body->body->activate(true);
}

// Flags a rebuild only for what is baked into the Bullet body: mass, gravity and kind. Drag is
// read afresh by applyPending at each step, so changing it leaves the body alone.
void PhysicsScene::readSettings(BodySlot& body) {
    const Rigidbody& rb = *body.rigidbody;
    const BodySlot::Settings now{rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic};
    if (body.seen && sameSettings(*body.seen, now)) return;
    const float mass = checkedSetting(rb, "mass", now.mass, 1.0f, true);
    body.drag = checkedSetting(rb, "drag", now.drag, 0.0f, false);
    body.angularDrag = checkedSetting(rb, "angularDrag", now.angularDrag, 0.0f, false);
    // Compares the checked mass, so going from 1 to an invalid -2 falls back to 1 and rebuilds
    // nothing. body.kinematic is deliberately not updated here: rebuildBody needs the old kind to
    // notice a switch.
    if (mass != body.mass || now.useGravity != body.gravity || now.isKinematic != body.kinematic) body.rebuild = true;
    body.mass = mass;
    body.gravity = now.useGravity;
    // The raw fields are remembered, not the checked ones, so a bad value is logged once and not
    // again until some field changes.
    body.seen = now;
}

// The search starts at the object itself and climbs, so a body on the same object wins over one on
// a parent, and a nearer parent wins over a farther one.
BodySlot* PhysicsScene::ownerOf(const GameObject& object) const {
    if (bodyByObject_.empty()) return nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto it = bodyByObject_.find(&t->gameObject());
        if (it != bodyByObject_.end()) return it->second;
    }
    return nullptr;
}

void PhysicsScene::syncCollider(ColliderSlot& slot) {
    Collider& collider = *slot.collider;
    const Transform& transform = collider.transform();
    // Leaves before anything is touched, so the last good placement stays in force. The flag
    // limits the log to one message until the pose is finite again.
    if (!finite(transform.localToWorld())) {
        if (!slot.badPoseReported)
            Log::error(collider.where() + ": the object's pose is not finite; the collider stays where it was");
        slot.badPoseReported = true;
        return;
    }
    slot.badPoseReported = false;
    BodySlot* owner = ownerOf(collider.gameObject());
    const bool trigger = collider.isTrigger;
    // Only convex solids under a body become parts of it. A trigger must not add to the body's
    // solid shape, and a non-convex collider is carried along as its own object.
    const bool standalone = !owner || trigger || !collider.isConvex();
    const Collider::ShapeKey key = collider.shapeKey();
    const glm::vec3 scale = transform.lossyScale();
    const bool shapeStale = !slot.built || !sameBits(key, slot.key) || !sameBits(scale, slot.scale);
    const bool relocated = owner != slot.owner || standalone != slot.standalone || trigger != slot.trigger;
    // The last test catches a collider unplaced from outside, as when its Rigidbody is removed. A
    // carried trigger then has a null owner and is still standalone, so nothing looks relocated,
    // yet it must be placed again.
    if (shapeStale || relocated || (slot.shape && !slot.placed)) {
        // Must come before the shape is replaced, since assigning slot.shape destroys the old
        // shape while a Bullet object or compound may still point to it.
        unplace(slot);
        if (shapeStale) {
            slot.shape = collider.buildShape(scale);
            if (slot.shape) slot.shape->setUserPointer(&slot);
            slot.offset = collider.checkedOffset("center", collider.shapeOffset());
            slot.key = key;
            slot.scale = scale;
            // Set even when buildShape gave null, so a failed shape is tried again only once its
            // key or scale changes, not at every sync.
            slot.built = true;
        }
        place(slot, owner, standalone, trigger);
    } else if (slot.placed && standalone) {
        followTransform(slot);
    } else if (slot.placed && childPoseChanged(slot, *owner)) {
        owner->posesChanged = true;
    }
}

void PhysicsScene::place(ColliderSlot& slot, BodySlot* owner, bool standalone, bool trigger) {
    slot.owner = owner;
    slot.standalone = standalone;
    slot.trigger = trigger;
    slot.info = {owner, &slot};
    // Owner and flags are already recorded, so a collider without a shape does not look relocated
    // at the next sync. It just stays unplaced.
    if (!slot.shape) return;
    slot.placed = true;
    if (!standalone) {
        // No Bullet object is made for a part. syncBody picks up the rebuild flag later in the
        // same sync and puts the shape into the body.
        owner->children.push_back(&slot);
        owner->rebuild = true;
        return;
    }
    slot.object = std::make_unique<btCollisionObject>();
    slot.object->setCollisionShape(slot.shape.get());
    // The user pointer, flags and pose must be set before the object is added: PairFilter refuses
    // a pair whose info is null, and the broadphase takes the bounds from the pose.
    slot.object->setUserPointer(&slot.info);
    int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    slot.object->setCollisionFlags(flags);
    slot.object->setWorldTransform(worldPose(slot));
    slot.synced = slot.collider->transform().localToWorld();
    dynamics_->addCollisionObject(slot.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (owner) {
        slot.object->setActivationState(DISABLE_DEACTIVATION);
        owner->attached.push_back(&slot);
    } else {
        slot.object->setActivationState(ISLAND_SLEEPING);
        staticMoved_ = true;
    }
}

// Undoes place but keeps the shape, so a collider that only changes owner can be placed again
// without building a new one.
void PhysicsScene::unplace(ColliderSlot& slot) {
    if (!slot.placed) return;
    slot.placed = false;
    BodySlot* owner = std::exchange(slot.owner, nullptr);
    if (slot.standalone) {
        dynamics_->removeCollisionObject(slot.object.get());
        slot.object.reset();
        if (owner) std::erase(owner->attached, &slot);
        return;
    }
    std::erase(owner->children, &slot);
    // Nothing may keep a shape that may be about to go; the body is rebuilt at the next sync.
    if (owner->compound) owner->compound->removeChildShape(slot.shape.get());
    else if (owner->body) detach(*owner->body);
    owner->rebuild = true;
    // Makes the next syncIfStale rebuild the body even within a frame that was already synced.
    dirty_ = true;
}

btTransform PhysicsScene::worldPose(const ColliderSlot& slot) const {
    // The pose has no scale, so the offset is scaled by hand: an offset of (0, 1, 0) under scale
    // (1, 2, 1) puts the shape 2 units along the object's up axis.
    return poseOf(slot.collider->transform()) * offsetBy(slot.offset * slot.scale);
}

void PhysicsScene::followTransform(ColliderSlot& slot) {
    const glm::mat4& now = slot.collider->transform().localToWorld();
    if (sameBits(now, slot.synced)) return;
    slot.synced = now;
    slot.object->setWorldTransform(worldPose(slot));
    // Sleeping static objects get no automatic refresh of their bounds, so without this call the
    // broadphase would still look for the collider at its old place.
    dynamics_->updateSingleAabb(slot.object.get());
    if (!slot.owner) staticMoved_ = true;
}

// The collider's pose in the body's unscaled frame (scales on the way down included), composed from the
// local values so that it does not drift while the body moves.
glm::mat4 PhysicsScene::poseInBody(const ColliderSlot& slot, const BodySlot& body) const {
    // The walk stops below the body's own transform, of which only the scale is applied. A part at
    // local (1, 0, 0) under a body scaled by 2 ends up at (2, 0, 0), wherever the body is.
    const Transform* top = &body.rigidbody->transform();
    glm::mat4 m(1.0f);
    for (const Transform* t = &slot.collider->transform(); t && t != top; t = t->parent())
        m = glm::translate(glm::mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
            glm::scale(glm::mat4(1.0f), t->localScale()) * m;
    return glm::scale(glm::mat4(1.0f), top->lossyScale()) * m;
}

// Stores the new pose as it reports it, so a change is reported once and the caller must pass it
// on through posesChanged. For a part, synced is the pose within the body, not the world matrix.
bool PhysicsScene::childPoseChanged(ColliderSlot& slot, const BodySlot& body) {
    const glm::mat4 now = poseInBody(slot, body);
    if (sameBits(now, slot.synced)) return false;
    slot.synced = now;
    return true;
}

namespace {

// Multiplies the local rotations directly, because the matrix from poseInBody also holds scale and
// is no pure rotation.
glm::quat rotationInBody(const Collider& collider, const Rigidbody& rb) {
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Transform* t = &collider.transform(); t && t != &rb.transform(); t = t->parent())
        q = t->localRotation() * q;
    return q;
}

// A part's pose in its body's object frame (unscaled).
btTransform childPose(const ColliderSlot& slot) {
    // Reads the position from the matrix's last column, so synced must have been refreshed by
    // poseInBody first, and the slot must have an owner.
    return toBt(glm::vec3(slot.synced[3]), rotationInBody(*slot.collider, *slot.owner->rigidbody)) *
           offsetBy(slot.offset * slot.scale);
}

// Children weighted by the volume of their bounds: close enough for bodies made of a few simple shapes.
glm::vec3 centerOfMassOf(const BodySlot& body) {
    glm::vec3 sum(0.0f);
    float total = 0.0f;
    for (const ColliderSlot* child : body.children) {
        btVector3 lo, hi;
        child->shape->getAabb(childPose(*child), lo, hi);
        const btVector3 extent = hi - lo;
        // The floor keeps a flat part from weighing nothing. With bounds of volume 8 centred at x
        // = 0 and of volume 2 at x = 5, the centre lands at (0 * 8 + 5 * 2) / 10 = 1.
        const float volume = std::max(extent.x() * extent.y() * extent.z(), 1e-9f);
        sum += toGlm((lo + hi) * 0.5f) * volume;
        total += volume;
    }
    return total > 0.0f ? sum / total : glm::vec3(0.0f);
}

} // namespace

void PhysicsScene::syncBody(BodySlot& body) {
    if (!finite(body.rigidbody->transform().localToWorld())) {
        if (!body.badPoseReported)
            Log::error("Rigidbody on \"" + body.rigidbody->gameObject().name() +
                       "\": the object's pose is not finite; the body stays where it was");
        body.badPoseReported = true;
        return;
    }
    body.badPoseReported = false;
    // rebuild starts true and only rebuildBody clears it, so past this branch a Bullet body
    // exists.
    if (body.rebuild) {
        rebuildBody(body);
        return;
    }
    if (body.posesChanged) {
        // Without a compound the single part's pose is the body's frame itself, so moving the part
        // means a new frame and a rebuild.
        if (!body.compound) {
            rebuildBody(body);
            return;
        }
        updateChildPoses(body);
    }
    followTransform(body);
}

void PhysicsScene::rebuildBody(BodySlot& slot) {
    Rigidbody& rb = *slot.rigidbody;
    // On the first build there is no earlier kind, so the current one is used, no switch is seen,
    // and the velocity stored in the Rigidbody is kept.
    const bool wasKinematic = slot.body ? slot.kinematic : rb.isKinematic;
    glm::vec3 linear = slot.body ? toGlm(slot.body->getLinearVelocity()) : rb.velocity_;
    glm::vec3 angular = slot.body ? toGlm(slot.body->getAngularVelocity()) : rb.angularVelocity_;
    if (slot.body) detach(*slot.body);
    slot.kinematic = rb.isKinematic;
    // A switch between kinematic and dynamic starts the body at rest.
    if (wasKinematic != slot.kinematic) linear = angular = glm::vec3(0.0f);

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = buildBodyShape(slot, compound);
    btVector3 inertia(0, 0, 0);
    if (!slot.kinematic && !slot.children.empty()) shape->calculateLocalInertia(slot.mass, inertia);
    // Bullet marks a body of mass 0 as static, which is why that flag is cleared below before the
    // kinematic one is set. No motion state is given; writeBack reads the pose from the body.
    btRigidBody::btRigidBodyConstructionInfo info(slot.kinematic ? 0.0f : slot.mass, nullptr, shape, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&slot.info);
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
    if (slot.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (slot.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    if (slot.kinematic) body->setActivationState(DISABLE_DEACTIVATION);
    if (!slot.gravity) {
        // Must be set before addRigidBody, which otherwise gives a dynamic body the world's
        // gravity.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    // Uses the frame that buildBodyShape has just set, so it cannot move above that call.
    const btTransform pose = poseOf(rb.transform()) * slot.frame;
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->setLinearVelocity(toBt(linear));
    body->setAngularVelocity(toBt(angular));
    if (!slot.children.empty()) {
        // Fast small bodies (bullets, rockets) must not pass through thin walls between two steps.
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float smallest = std::min({half.x(), half.y(), half.z()});
        // Bullet sweeps the body only when a step moves it farther than the threshold. Bounds of 1
        // x 0.2 x 0.4 have a smallest half of 0.1, giving a threshold of 0.1 and a sphere of
        // radius 0.08.
        body->setCcdMotionThreshold(smallest);
        body->setCcdSweptSphereRadius(0.8f * smallest);
    }
    dynamics_->addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // The old body is destroyed here, before the next line frees the compound it pointed to.
    slot.body = std::move(body);
    slot.compound = std::move(compound);
    slot.synced = rb.transform().localToWorld();
    slot.rebuild = slot.posesChanged = false;
    // Its carried colliders meet the world anew with the body's new kind.
    for (ColliderSlot* attached : slot.attached) readd(*attached->object);
}

// Sets the frame and info.collider as well as returning the shape. compound stays null for a
// single part, and syncBody and unplace tell the two cases apart by that.
btCollisionShape* PhysicsScene::buildBodyShape(BodySlot& slot, std::unique_ptr<btCompoundShape>& compound) {
    for (ColliderSlot* child : slot.children) child->synced = poseInBody(*child, slot);
    if (slot.children.size() == 1) {
        slot.frame = childPose(*slot.children[0]);
        slot.info.collider = slot.children[0];
        return slot.children[0]->shape.get();
    }
    // Bullet takes a body's origin as its centre of mass, so the parts are shifted by the inverse
    // frame. Two equal parts at x = 0 and x = 4 give a frame at 2 and children at -2 and 2.
    slot.frame = offsetBy(centerOfMassOf(slot));
    slot.info.collider = nullptr;
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(slot.children.size()));
    for (ColliderSlot* child : slot.children)
        compound->addChildShape(slot.frame.inverse() * childPose(*child), child->shape.get());
    return compound.get();
}

void PhysicsScene::detach(btRigidBody& body) {
    // The handle is null once a body is out of the world, so a body that unplace has already
    // detached can be passed here again by a rebuild or removal.
    if (body.getBroadphaseHandle()) dynamics_->removeRigidBody(&body);
}

// Removing the object drops its cached pairs and adding it finds them anew, so PairFilter judges
// them by the owner's present kind.
void PhysicsScene::readd(btCollisionObject& object) {
    const int state = object.getActivationState();
    dynamics_->removeCollisionObject(&object);
    dynamics_->addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    object.forceActivationState(state);
}

// Index i matches children[i] because buildBodyShape adds parts in that order, and any change to
// the list forces a rebuild instead. The frame is kept, so the centre of mass stays where the last
// build put it.
void PhysicsScene::updateChildPoses(BodySlot& body) {
    for (int i = 0; i < body.compound->getNumChildShapes(); ++i)
        body.compound->updateChildTransform(i, body.frame.inverse() * childPose(*body.children[static_cast<std::size_t>(i)]),
                                            false);
    body.compound->recalculateLocalAabb();
    dynamics_->updateSingleAabb(body.body.get());
    body.posesChanged = false;
}

void PhysicsScene::followTransform(BodySlot& body) {
    const glm::mat4& now = body.rigidbody->transform().localToWorld();
    // writeBack stores the matrix it produced in synced, so the simulation's own motion is not
    // mistaken here for a move made by the game.
    if (sameBits(now, body.synced)) return;
    body.synced = now;
    const btTransform pose = poseOf(body.rigidbody->transform()) * body.frame;
    body.body->setWorldTransform(pose);
    // Moved by its transform, a kinematic body sweeps from where it was and pushes what is in its way.
    if (!body.kinematic) body.body->setInterpolationWorldTransform(pose);
    body.body->activate(true);
    dynamics_->updateSingleAabb(body.body.get());
}

// Depth is the number of ancestors, so a parent always sorts before its descendants, as writeBack
// requires. It is counted afresh because objects may be reparented. Only the unique_ptrs move, so
// pointers to the slots stay valid.
void PhysicsScene::sortBodiesByDepth() {
    for (auto& body : bodies_) {
        body->depth = 0;
        for (const Transform* t = body->rigidbody->transform().parent(); t; t = t->parent()) ++body->depth;
    }
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const std::unique_ptr<BodySlot>& a, const std::unique_ptr<BodySlot>& b) { return a->depth < b->depth; });
}

} // namespace vellorin
