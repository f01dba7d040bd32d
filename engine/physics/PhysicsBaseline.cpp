// The bare library ray test, for comparison in the benchmark.
#include "engine/physics/PhysicsBaseline.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace vellorin {

bool bareClosestRayTest(PhysicsWorld& physics, const Ray& ray, float length) {
    const btVector3 from = physics_detail::toBt(ray.origin);
    const btVector3 to = physics_detail::toBt(ray.at(length));
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    physics.bullet().rayTest(from, to, callback);
    return callback.hasHit();
}

} // namespace vellorin
