// The physics service of a World: reached through PhysicsWorld::of, stepped by the frame loop.
#include "engine/physics/PhysicsWorld.h"

#include "engine/base/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsScene.h"

namespace vellorin {

// Creates the service on first use, so enabling the first body is enough to start physics for a
// world. Code that must not create it, such as Rigidbody's teardown, asks world.service instead.
PhysicsWorld& PhysicsWorld::of(World& world) {
    if (auto* existing = world.service<PhysicsWorld>()) return *existing;
    return world.addService(std::make_unique<PhysicsWorld>(world));
}

PhysicsWorld::PhysicsWorld(World& world) : scene_(std::make_unique<PhysicsScene>(world)) {}

// Defined here because the header only forward-declares PhysicsScene, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, RaycastOptions options) {
    return scene_->raycast(ray, maxDistance, options);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, RaycastOptions options) {
    return scene_->raycastAll(ray, maxDistance, options);
}

glm::vec3 PhysicsWorld::gravity() const { return physics_detail::toGlm(scene_->bullet().getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& metresPerSecondSquared) {
    scene_->bullet().setGravity(physics_detail::toBt(metresPerSecondSquared));
    // Bodies take the world's gravity when added; the ones already there are told directly.
    btCollisionObjectArray& objects = scene_->bullet().getCollisionObjectArray();
    // The array holds every kind of collision object; upcast gives null for those that are not
    // rigid bodies, and bodies flagged to ignore world gravity keep their own setting.
    for (int i = 0; i < objects.size(); ++i)
        if (btRigidBody* body = btRigidBody::upcast(objects[i]))
            if (!(body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) {
                body->setGravity(physics_detail::toBt(metresPerSecondSquared));
                // A sleeping body is not integrated, so without waking it a resting object would
                // stay put under the new gravity.
                body->activate(true);
            }
}

void PhysicsWorld::syncTransforms() { scene_->sync(); }

std::uint64_t PhysicsWorld::stepCount() const { return scene_->stepCount(); }

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return scene_->bullet(); }

// The World argument goes unused: the scene was given its world at construction.
void PhysicsWorld::fixedStep(World&, float seconds) { scene_->step(seconds); }

void PhysicsWorld::deliverPhysicsEvents(World&) { scene_->deliverEvents(); }

void PhysicsWorld::add(Collider& collider) { scene_->add(collider); }
void PhysicsWorld::remove(Collider& collider) { scene_->remove(collider); }
void PhysicsWorld::add(Rigidbody& body) { scene_->add(body); }
void PhysicsWorld::remove(Rigidbody& body) { scene_->remove(body); }

} // namespace vellorin
