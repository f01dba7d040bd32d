// Ray queries. An unlimited ray is cut where it leaves the bounds of everything in the world, so Bullet
// never works with lengths that would cost it precision.
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/base/GameObject.h"
#include "engine/physics/BulletMath.h"

namespace vellorin {

using physics_detail::ColliderSlot;
using physics_detail::ObjectInfo;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {

// Shared part of the ray callbacks: it decides which objects are tested at all and puts each
// result into one form. The derived callbacks differ in which results they keep.
struct RayFilter : btCollisionWorld::RayResultCallback {
    bool hitTriggers = false;

    // Replaces Bullet's own test without calling it, so collision groups and masks play no part in
    // ray queries.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        if (!info) return false;
        if (info->collider) return hitTriggers || !info->collider->trigger;
        return info->body && !info->body->children.empty();
    }

    struct Found {
        const btCollisionObject* object;
        int child;
        btScalar fraction;
        btVector3 normal;
    };

    static Found found(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
        // A compound reports the child it hit as the "triangle" index.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // Some shapes report the normal in the object's own axes; only the object's rotation is
        // applied, since a direction has no position.
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return {r.m_collisionObject, child, r.m_hitFraction, normal};
    }
};

struct ClosestRay : RayFilter {
    std::optional<Found> nearest;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        nearest = found(r, normalInWorldSpace);
        // Lowering this limit makes Bullet pass over anything farther away, so the last result
        // stored is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

struct EveryRay : RayFilter {
    std::vector<Found> all;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        all.push_back(found(r, normalInWorldSpace));
        m_collisionObject = r.m_collisionObject;
        // Returns the limit unchanged, so a hit does not shorten the ray and surfaces behind it
        // are still reported.
        return m_closestHitFraction;
    }
};

// Bullet's quick convex ray test is exact on flat faces but off by millimetres on round ones; a hit on a
// sphere or capsule is measured again with the exact, slower test on that one shape.
struct ExactRay : ClosestRay {
    // The flag selects Bullet's GJK convex cast in place of its default convex caster.
    ExactRay() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
};

bool isRound(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

// Overwrites the fraction and normal in place. The segment must be the one used for the first
// cast, because the fraction is measured along it.
void refine(const btVector3& from, const btVector3& to, RayFilter::Found& found) {
    const btCollisionShape* shape = found.object->getCollisionShape();
    btTransform pose = found.object->getWorldTransform();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (found.child < 0 || found.child >= compound->getNumChildShapes()) return;
        // The child's transform is relative to the compound, so it is applied after the object's
        // pose, and only the child that was hit is cast against again.
        pose = pose * compound->getChildTransform(found.child);
        shape = compound->getChildShape(found.child);
    }
    if (!isRound(*shape)) return;
    ExactRay exact;
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    // Bullet only reads the object here.
    btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(found.object), shape, pose, exact);
    // The exact test may miss where the quick one grazed the shape; the first result then stands.
    if (!exact.nearest) return;
    found.fraction = exact.nearest->fraction;
    found.normal = exact.nearest->normal;
}

bool usable(const Ray& ray) {
    const glm::vec3 o = ray.origin, d = ray.direction;
    const float length = glm::length(d);
    // A NaN or infinite component makes the length non-finite, so this covers the whole direction.
    // The lower limit keeps a zero direction from being normalised.
    return std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z) && std::isfinite(length) && length > 1e-6f;
}

Ray normalised(const Ray& ray) { return {ray.origin, glm::normalize(ray.direction)}; }

} // namespace

float PhysicsScene::rayLength(const Ray& ray, float maxDistance) {
    btVector3 lo, hi;
    broadphase_.getBroadphaseAabb(lo, hi);
    // Takes the larger distance to the bounds on each axis, so the diagonal reaches the farthest
    // corner from any origin, inside or outside. From the origin with bounds (-3, 0, 0) to (4, 0,
    // 3), this is (4, 0, 3), of length 5, and the reach is 6. A maxDistance of 100 is cut to 6,
    // while 2 stays 2.
    const glm::vec3 far = glm::max(glm::abs(ray.origin - toGlm(lo)), glm::abs(ray.origin - toGlm(hi)));
    const float reach = glm::length(far) + 1.0f;
    return std::min(maxDistance, reach);
}

RaycastHit PhysicsScene::makeHit(const Ray& ray, const ColliderSlot& slot, float distance, const btVector3& normal) const {
    RaycastHit hit;
    hit.distance = distance;
    hit.point = ray.at(distance);
    const float length = normal.length();
    // A normal without length cannot be normalised, so the hit then faces straight back along the
    // ray, whose direction must already be unit length.
    hit.normal = length > 0.0f ? toGlm(normal / length) : -ray.direction;
    hit.collider = slot.ref;
    hit.gameObject = Ref<GameObject>(&slot.collider->gameObject());
    hit.rigidbody = slot.owner ? slot.owner->ref : Ref<Rigidbody>();
    return hit;
}

std::optional<RaycastHit> PhysicsScene::raycast(const Ray& input, float maxDistance, RaycastOptions options) {
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!usable(input) || !(maxDistance > 0.0f)) return std::nullopt;
    // Must come before rayLength, which reads the broadphase bounds, and before the cast, so that
    // both see the current colliders.
    syncIfStale();
    const Ray ray = normalised(input);
    const float length = rayLength(ray, maxDistance);
    const btVector3 from = toBt(ray.origin), to = toBt(ray.at(length));
    ClosestRay callback;
    callback.hitTriggers = options.hitTriggers;
    dynamics_->rayTest(from, to, callback);
    if (!callback.nearest) return std::nullopt;
    refine(from, to, *callback.nearest);
    const ColliderSlot* slot = colliderAt(callback.nearest->object, callback.nearest->child);
    if (!slot) return std::nullopt;
    // The fraction runs along the cut ray, so it is scaled by that length and not by maxDistance:
    // 0.25 of a ray of length 8 is a distance of 2.
    return makeHit(ray, *slot, callback.nearest->fraction * length, callback.nearest->normal);
}

std::vector<RaycastHit> PhysicsScene::raycastAll(const Ray& input, float maxDistance, RaycastOptions options) {
    std::vector<RaycastHit> hits;
    if (!usable(input) || !(maxDistance > 0.0f)) return hits;
    syncIfStale();
    const Ray ray = normalised(input);
    const float length = rayLength(ray, maxDistance);
    const btVector3 from = toBt(ray.origin), to = toBt(ray.at(length));
    EveryRay callback;
    callback.hitTriggers = options.hitTriggers;
    dynamics_->rayTest(from, to, callback);
    // A mesh or a body may report several surfaces; each collider counts once, at its nearest.
    std::vector<std::pair<const ColliderSlot*, RayFilter::Found*>> nearest;
    // The list below keeps pointers into callback.all, which stays valid because nothing is added
    // to it after the cast.
    for (RayFilter::Found& f : callback.all) {
        const ColliderSlot* slot = colliderAt(f.object, f.child);
        if (!slot) continue;
        auto it = std::find_if(nearest.begin(), nearest.end(), [&](const auto& n) { return n.first == slot; });
        if (it == nearest.end()) nearest.emplace_back(slot, &f);
        else if (f.fraction < it->second->fraction) it->second = &f;
    }
    for (auto& [slot, f] : nearest) {
        // Refined only after the nearest surface is chosen, so the slow test runs at most once for
        // each collider.
        refine(from, to, *f);
        hits.push_back(makeHit(ray, *slot, f->fraction * length, f->normal));
    }
    // Bullet reports hits in no order of distance, and refining can shift them, so the sort comes
    // last.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

} // namespace vellorin
