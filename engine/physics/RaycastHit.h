// The result of a ray cast: where the ray met a collider and what that collider belongs to.
#pragma once

#include <glm/vec3.hpp>

#include "engine/base/Ref.h"

namespace vellorin {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // unit, facing back toward the ray's origin side of the surface
    float distance = 0.0f;  // from the ray's origin
    Ref<Collider> collider;
    Ref<GameObject> gameObject; // the collider's own object
    Ref<Rigidbody> rigidbody;   // the body the collider belongs to; empty for a static collider
};

} // namespace vellorin
