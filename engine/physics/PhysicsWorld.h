// The physics of one World, over the Bullet library: it owns the simulation, keeps colliders and bodies in
// step with their transforms, runs the fixed steps the frame loop asks for (World::runPhysics, driven by
// time().fixedDeltaTime and stopped by a time scale of 0), delivers contact and trigger entries after the
// steps, and answers ray casts.
//
// Colliders follow their transforms at each physics sync: once per frame before the steps (or at the
// frame's first ray cast when no step runs) and on syncTransforms(). Contact and trigger entries need a
// Rigidbody on at least one side; two static colliders never report each other.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/Ray.h"
#include "engine/base/Service.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace vellorin {

class Collider;
class PhysicsScene;
class Rigidbody;

struct RaycastOptions {
    bool hitTriggers = false; // trigger volumes are see-through unless asked for
};

class PhysicsWorld : public Service {
public:
    static PhysicsWorld& of(World& world);

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    static constexpr float unlimited = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray within maxDistance. A collider the ray starts inside is not hit.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = unlimited, RaycastOptions options = {});
    // Every collider along the ray, each once at its nearest point, nearest first.
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = unlimited, RaycastOptions options = {});

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& metresPerSecondSquared);

    // Brings every collider and body to its transform now, for callers that moved things this frame and
    // must cast rays against the new places at once.
    void syncTransforms();

    std::uint64_t stepCount() const;
    // For engine parts that need the library itself (debug drawing, the benchmark's baseline).
    btDiscreteDynamicsWorld& bullet();

    void fixedStep(World& world, float seconds) override;
    void deliverPhysicsEvents(World& world) override;

private:
    friend class Collider;
    friend class Rigidbody;

    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);

    std::unique_ptr<PhysicsScene> scene_;
};

} // namespace vellorin
