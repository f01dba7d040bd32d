// A rigid body: puts its object under the physics simulation. The colliders on its object and on children
// without a body of their own make up its shape. A dynamic body is moved by gravity, forces and contacts,
// and writes its pose to the transform after each step; a kinematic one is moved only by the game (its
// transform, or MovePosition/MoveRotation) and pushes dynamic bodies out of its way.
//
// Forces, MovePosition and MoveRotation take effect at the next physics step; the scene-settable fields
// are picked up at the next physics sync, so `isKinematic` may be switched at any time.
#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/base/Component.h"

namespace vellorin {

namespace physics_detail {
struct BodySlot;
}

enum class ForceMode {
    Force,          // newtons, over the next step: changes velocity by force × step / mass
    Acceleration,   // metres per second², over the next step, whatever the mass
    Impulse,        // newton seconds, at once: changes velocity by impulse / mass
    VelocityChange, // metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    static void describe(Describe<Rigidbody>& d);
    ~Rigidbody() override;

    float mass = 1.0f;          // kilograms, above 0
    float drag = 0.0f;          // linear slow-down per second, 0 = none
    float angularDrag = 0.05f;  // the same for spin
    bool useGravity = true;
    bool isKinematic = false;

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& metresPerSecond);
    glm::vec3 angularVelocity() const; // radians per second about each world axis
    void setAngularVelocity(const glm::vec3& radiansPerSecond);

    // The body's pose, or where a pending move will put it: moves asked for on frames without a step
    // add up instead of replacing each other.
    glm::vec3 position() const;
    glm::quat rotation() const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A kinematic body travels to the target over the next step, pushing what is in its way;
    // a dynamic one is placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;

    physics_detail::BodySlot* slot_ = nullptr;
    glm::vec3 velocity_{0.0f};        // held until the body exists
    glm::vec3 angularVelocity_{0.0f};
    // What AddForce asked for, applied and cleared at the next step.
    glm::vec3 pendingForce_{0.0f};
    glm::vec3 pendingAcceleration_{0.0f};
    glm::vec3 pendingImpulse_{0.0f};
    glm::vec3 pendingVelocity_{0.0f};
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
};

} // namespace vellorin
