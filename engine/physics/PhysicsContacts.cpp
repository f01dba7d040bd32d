// Contact and trigger entries: after each step the touching pairs of colliders are read from Bullet's
// contact manifolds; a pair that was not touching after the previous step is an entry. Entries are queued
// with weak handles and delivered after the frame's steps to every enabled component of both sides.
#include "engine/physics/PhysicsScene.h"

#include <algorithm>

#include "engine/base/GameObject.h"
#include "engine/physics/BulletMath.h"

namespace vellorin {

using physics_detail::BodySlot;
using physics_detail::ColliderSlot;
using physics_detail::ObjectInfo;
using physics_detail::toGlm;

namespace {
// A solid pair enters when its surfaces come this close; a trigger pair only once they overlap.
constexpr float enterDistance = 0.01f;
// A pair that has entered stays in touch while Bullet keeps any contact this close, so resting contacts
// that hover around zero do not enter again and again.
constexpr float stayDistance = 0.04f;
} // namespace

struct PhysicsScene::TouchGroup {
    struct Point {
        const btManifoldPoint* point;
        bool aIsBody0;
    };
    PairKey key;
    ColliderSlot* a;
    ColliderSlot* b;
    bool trigger;
    bool enters = false;
    std::vector<Point> points;
};

ColliderSlot* PhysicsScene::colliderAt(const btCollisionObject* object, int childIndex) const {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    const btCompoundShape* compound = info->body ? info->body->compound.get() : nullptr;
    if (!compound || childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderSlot*>(compound->getChildShape(childIndex)->getUserPointer());
}

void PhysicsScene::collectContacts() {
    std::vector<TouchGroup> groups;
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            ColliderSlot* first = colliderAt(manifold->getBody0(), point.m_index0);
            ColliderSlot* second = colliderAt(manifold->getBody1(), point.m_index1);
            if (!first || !second || first == second || point.getDistance() > stayDistance) continue;
            const PairKey key{std::min(first->id, second->id), std::max(first->id, second->id)};
            auto group = std::find_if(groups.begin(), groups.end(), [&](const TouchGroup& g) { return g.key == key; });
            if (group == groups.end())
                group = groups.insert(groups.end(), TouchGroup{key, first, second, first->trigger || second->trigger, false, {}});
            group->points.push_back({&point, group->a == first});
            if (point.getDistance() <= (group->trigger ? 0.0f : enterDistance)) group->enters = true;
        }
    }
    std::vector<PairKey> now;
    for (const TouchGroup& group : groups) {
        const bool was = std::binary_search(touching_.begin(), touching_.end(), group.key);
        if (!was && !group.enters) continue;
        now.push_back(group.key);
        if (!was) queueEnter(group);
    }
    std::sort(now.begin(), now.end());
    touching_ = std::move(now);
}

glm::vec3 PhysicsScene::velocityOf(const BodySlot* body) {
    if (!body || !body->body) return glm::vec3(0.0f);
    return body->kinematic ? toGlm(body->body->getLinearVelocity()) : body->stepVelocity;
}

void PhysicsScene::queueEnter(const TouchGroup& group) {
    queueSide(group, true);
    queueSide(group, false);
}

void PhysicsScene::queueSide(const TouchGroup& group, bool sideA) {
    const ColliderSlot& self = sideA ? *group.a : *group.b;
    const ColliderSlot& other = sideA ? *group.b : *group.a;
    PendingEvent event;
    event.trigger = group.trigger;
    GameObject& own = self.collider->gameObject();
    event.receivers[0] = Ref<GameObject>(&own);
    if (self.owner && &self.owner->rigidbody->gameObject() != &own)
        event.receivers[1] = Ref<GameObject>(&self.owner->rigidbody->gameObject());
    if (group.trigger) {
        event.other = other.ref;
        events_.push_back(std::move(event));
        return;
    }
    Collision& c = event.collision;
    c.collider = other.ref;
    c.rigidbody = other.owner ? other.owner->ref : Ref<Rigidbody>();
    c.gameObject = Ref<GameObject>(other.owner ? &other.owner->rigidbody->gameObject() : &other.collider->gameObject());
    c.relativeVelocity = velocityOf(other.owner) - velocityOf(self.owner);
    for (const TouchGroup::Point& p : group.points) {
        // Bullet's normal points from body 1 toward body 0.
        const bool selfIsBody0 = sideA == p.aIsBody0;
        const btVector3 normal = selfIsBody0 ? p.point->m_normalWorldOnB : -p.point->m_normalWorldOnB;
        const btVector3& onOther = selfIsBody0 ? p.point->m_positionWorldOnB : p.point->m_positionWorldOnA;
        c.contacts.push_back({toGlm(onOther), toGlm(normal), p.point->getDistance(), self.ref, other.ref});
    }
    std::stable_sort(c.contacts.begin(), c.contacts.end(),
                     [](const ContactPoint& x, const ContactPoint& y) { return x.separation < y.separation; });
    events_.push_back(std::move(event));
}

void PhysicsScene::deliver(const PendingEvent& event) {
    for (const Ref<GameObject>& receiver : event.receivers) {
        GameObject* object = receiver.get();
        if (!object) continue;
        // Receivers may add or remove components; walk handles taken before the first call.
        std::vector<Ref<Component>> targets;
        for (const auto& component : object->components()) targets.emplace_back(component.get());
        for (const Ref<Component>& target : targets) {
            Component* component = target.get();
            if (!component || !component->isActiveAndEnabled()) continue;
            if (!event.trigger) {
                component->OnCollisionEnter(event.collision);
            } else if (Collider* other = event.other.get()) {
                component->OnTriggerEnter(*other);
            }
        }
    }
}

} // namespace vellorin
