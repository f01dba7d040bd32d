// What the bot can see from the player's eye: the enemy heads ("EnemyHead") and bodies ("Enemy") that a straight
// ray from the eye reaches before anything else, and what the camera's own forward ray strikes first (the
// rifle's aim test uses the same ray).
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;
class Transform;
class World;

struct SightTarget {
    Ref<GameObject> part; // the struck collider's object
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    bool head = false;
};

class Sight {
public:
    explicit Sight(World& world) : world_(world) {}

    // The middle of the part's collider shape, in the world; the object's origin when it has none.
    static glm::vec3 centreOf(const GameObject& part);
    // Whether a ray from the eye to `point` strikes `part` before anything else.
    bool reaches(const glm::vec3& eye, const GameObject& part, const glm::vec3& point) const;
    // Active parts of this tag that the eye reaches, in scene order.
    std::vector<SightTarget> visible(const glm::vec3& eye, std::string_view tag) const;
    // The soldier a part belongs to: the nearest enclosing enemy root, so a gunner riding a vehicle is his own
    // man and not the vehicle; the top of the hierarchy when there is none.
    static const Transform& soldierOf(const GameObject& part);
    // The same, only among the parts of one figure or machine.
    std::vector<SightTarget> visibleUnder(const glm::vec3& eye, GameObject& root, std::string_view tag) const;
    // The object whose collider the ray from `eye` along `direction` strikes first, if any, enemy bullets in
    // flight left out.
    GameObject* struck(const glm::vec3& eye, const glm::vec3& direction) const;

private:
    World& world_;
};

} // namespace vellorin
