/*
 * Answers the bot's line-of-sight questions by casting rays. Candidates are found by tag, a ray is
 * aimed at each one's centre, and a part counts as seen only if that ray strikes the very same
 * object first. Every query ends in struck, so its rule about what is no cover holds for all of
 * them. No result is kept between calls.
 */
#include "qa/Sight.h"

#include <glm/geometric.hpp>

#include "core/SceneVocabulary.h"
#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "sniper/BulletDamage.h"

namespace vellorin {
namespace {

constexpr float sightRange = 2000.0f;

// Leaves out untouched when the part has no collider of type C, so centreOf can try several shapes
// on one variable.
template <class C>
bool shapeCentre(const GameObject& part, glm::vec3& out) {
    const C* collider = part.getComponent<C>();
    if (!collider) return false;
    const Transform& t = const_cast<GameObject&>(part).transform();
    out = t.position() + t.rotation() * collider->center;
    return true;
}

} // namespace

glm::vec3 Sight::centreOf(const GameObject& part) {
    glm::vec3 centre{0.0f};
    if (shapeCentre<SphereCollider>(part, centre) || shapeCentre<BoxCollider>(part, centre) ||
        shapeCentre<CapsuleCollider>(part, centre))
        return centre;
    return const_cast<GameObject&>(part).transform().position();
}

bool Sight::reaches(const glm::vec3& eye, const GameObject& part, const glm::vec3& point) const {
    const glm::vec3 to = point - eye;
    const float length = glm::length(to);
    // A point at the eye gives no direction to divide out; the negated test turns away a NaN
    // length as well.
    if (!(length > 1e-4f)) return false;
    return struck(eye, to / length) == &part;
}

std::vector<SightTarget> Sight::visible(const glm::vec3& eye, std::string_view tag) const {
    std::vector<SightTarget> seen;
    for (GameObject* part : world_.findAllWithTag(tag)) {
        const glm::vec3 centre = centreOf(*part);
        // One ray to the centre decides, so a part with a covered centre is left out even if its
        // edge shows.
        if (!reaches(eye, *part, centre)) continue;
        seen.push_back({Ref<GameObject>(part), centre, glm::distance(eye, centre), tag == tags::EnemyHead});
    }
    return seen;
}

std::vector<SightTarget> Sight::visibleUnder(const glm::vec3& eye, GameObject& root, std::string_view tag) const {
    std::vector<SightTarget> seen;
    // Filtering comes after the sight test, so objects outside root still count as cover.
    for (SightTarget& t : visible(eye, tag))
        if (t.part->transform().isChildOf(root.transform()) || t.part.get() == &root) seen.push_back(std::move(t));
    return seen;
}

// Tracers flying at the sniper are no cover: a player looks past them (in "Level2" they fly straight down the
// line of sight of the soldier who fired them).
GameObject* Sight::struck(const glm::vec3& eye, const glm::vec3& direction) const {
    // Taking the first hit that is no bullet relies on raycastAll giving the hits nearest first.
    for (const RaycastHit& hit : PhysicsWorld::of(world_).raycastAll({eye, direction}, sightRange)) {
        GameObject* object = hit.gameObject.get();
        if (object && !object->getComponent<BulletDamage>()) return object;
    }
    return nullptr;
}

const Transform& Sight::soldierOf(const GameObject& part) {
    Transform* at = &const_cast<GameObject&>(part).transform();
    // The climb starts at the part itself, so a part tagged as enemy root is its own soldier.
    for (Transform* up = at; up; up = up->parent())
        if (up->gameObject().compareTag(tags::EnemyRoot)) return *up;
    return at->root();
}

} // namespace vellorin
