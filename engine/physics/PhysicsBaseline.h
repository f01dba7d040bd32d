// The bare library ray test over a PhysicsWorld's own Bullet world: no filtering, no collider look-up, no
// hit record. The benchmark measures PhysicsWorld::raycast against it.
#pragma once

#include "engine/base/Ray.h"

namespace vellorin {

class PhysicsWorld;

// True when the segment from the origin along the (unit) direction for `length` hits anything.
bool bareClosestRayTest(PhysicsWorld& physics, const Ray& ray, float length);

} // namespace vellorin
