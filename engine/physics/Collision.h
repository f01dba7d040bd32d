// What a component hears when its object's collider starts touching another: the other side and where they
// touch. Every handle is weak, so a receiver that destroys the other object leaves the record readable.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/Ref.h"

namespace vellorin {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world space, on the other collider's surface
    glm::vec3 normal{0.0f};  // unit, pointing from the other collider toward this one
    float separation = 0.0f; // negative while the two overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;   // the other collider
    Ref<Rigidbody> rigidbody; // the other collider's body; empty for a static collider
    // The other body's object when it has one, otherwise the other collider's own object.
    Ref<GameObject> gameObject;
    // The other side's velocity minus this side's, just before the step that brought them together.
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts; // deepest first; never empty
};

} // namespace vellorin
