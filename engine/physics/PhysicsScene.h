// Inside PhysicsWorld: the Bullet objects behind every enabled collider and body, how they are kept in step
// with the transforms, the fixed step, contact tracking and ray queries. Only engine/physics includes it.
//
// A collider becomes either a child shape of its body's compound (convex, not a trigger) or a collision
// object of its own: static when no body owns it, otherwise carried along with the body's transform
// (triggers and meshes under a body).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/base/Ray.h"
#include "engine/base/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace vellorin {

class GameObject;
class World;

namespace physics_detail {

struct BodySlot;
struct ColliderSlot;

// What a Bullet collision object stands for; its user pointer points here.
struct ObjectInfo {
    BodySlot* body = nullptr;         // the body it is, or the body carrying it
    ColliderSlot* collider = nullptr; // null for a body's compound
};

struct ColliderSlot {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    std::uint64_t id = 0;
    ObjectInfo info;
    std::unique_ptr<btCollisionShape> shape;
    Collider::ShapeKey key;
    glm::vec3 scale{1.0f};
    glm::vec3 offset{0.0f}; // the checked shape offset
    bool built = false; // the shape reflects key and scale (it may still be null)
    bool placed = false;
    BodySlot* owner = nullptr;
    bool standalone = true;
    bool trigger = false;
    std::unique_ptr<btCollisionObject> object; // when standalone
    glm::mat4 synced{0.0f};                    // world matrix, or pose within the body, at the last sync
    bool badPoseReported = false;
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    Ref<Rigidbody> ref;
    ObjectInfo info;
    // A body of one part uses that part's shape itself (Bullet sweeps only single convex shapes against
    // tunnelling); a body of several parts, or none, uses a compound.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderSlot*> children; // in compound order
    std::vector<ColliderSlot*> attached; // standalone colliders carried along
    // Where the Bullet body sits in the object's unscaled local frame: the parts' centre of mass, or the
    // pose of the one part.
    btTransform frame = btTransform::getIdentity();
    glm::mat4 synced{0.0f};              // the object's world matrix after the last sync or write-back
    bool rebuild = true;
    bool posesChanged = false; // a child moved within the body
    // The fields as last read, and the checked values in use.
    struct Settings {
        float mass, drag, angularDrag;
        bool useGravity, isKinematic;
    };
    std::optional<Settings> seen;
    bool kinematic = false;
    bool gravity = true;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool moved = false; // a kinematic move to write back after the step
    bool badPoseReported = false;
    int depth = 0;
    glm::vec3 stepVelocity{0.0f}; // just before the latest step
};

} // namespace physics_detail

class PhysicsScene {
public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& rigidbody);
    void remove(Rigidbody& rigidbody);

    void syncIfStale();
    void sync();
    void step(float seconds);
    void deliverEvents();

    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, RaycastOptions options);
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, RaycastOptions options);

    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }
    std::uint64_t stepCount() const { return steps_; }

    // Pose of a body's object as the simulation has it.
    static glm::vec3 positionOf(const physics_detail::BodySlot& slot);
    static glm::quat rotationOf(const physics_detail::BodySlot& slot);

private:
    using ColliderSlot = physics_detail::ColliderSlot;
    using BodySlot = physics_detail::BodySlot;

    struct PairKey {
        std::uint64_t low, high;
        auto operator<=>(const PairKey&) const = default;
    };
    struct TouchGroup;
    struct PendingEvent {
        bool trigger = false;
        Ref<GameObject> receivers[2];
        Ref<Collider> other;
        Collision collision;
    };

    // Sync (PhysicsSync.cpp).
    void readSettings(BodySlot& body);
    BodySlot* ownerOf(const GameObject& object) const;
    void syncCollider(ColliderSlot& slot);
    void place(ColliderSlot& slot, BodySlot* owner, bool standalone, bool trigger);
    void unplace(ColliderSlot& slot);
    void followTransform(ColliderSlot& slot);
    btTransform worldPose(const ColliderSlot& slot) const;
    bool childPoseChanged(ColliderSlot& slot, const BodySlot& body);
    void syncBody(BodySlot& body);
    void rebuildBody(BodySlot& body);
    btCollisionShape* buildBodyShape(BodySlot& body, std::unique_ptr<btCompoundShape>& compound);
    void followTransform(BodySlot& body);
    void readd(btCollisionObject& object);
    void detach(btRigidBody& body);
    void updateChildPoses(BodySlot& body);
    glm::mat4 poseInBody(const ColliderSlot& slot, const BodySlot& body) const;
    void sortBodiesByDepth();

    ColliderSlot* colliderAt(const btCollisionObject* object, int childIndex) const;
    float rayLength(const Ray& ray, float maxDistance);
    RaycastHit makeHit(const Ray& ray, const ColliderSlot& slot, float distance, const btVector3& normal) const;

    // Stepping (PhysicsScene.cpp).
    void applyPending(BodySlot& body, float seconds);
    void writeBack();

    // Contacts (PhysicsContacts.cpp).
    void collectContacts();
    static glm::vec3 velocityOf(const BodySlot* body);
    void queueEnter(const TouchGroup& group);
    void queueSide(const TouchGroup& group, bool sideA);
    void deliver(const PendingEvent& event);

    World& world_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderSlot>> colliders_;
    std::vector<std::unique_ptr<BodySlot>> bodies_;
    std::unordered_map<const GameObject*, BodySlot*> bodyByObject_;
    std::uint64_t nextId_ = 1;
    std::uint64_t steps_ = 0;
    std::uint64_t syncedFrame_ = ~std::uint64_t{0};
    bool dirty_ = true;
    bool staticMoved_ = false;

    std::vector<PairKey> touching_; // sorted
    std::vector<PendingEvent> events_;
};

} // namespace vellorin
