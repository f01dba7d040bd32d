// Homing flight of the tank rocket.
#include "enemies/RocketPropeller.h"

#include <glm/geometric.hpp>

#include "core/SceneVocabulary.h"
#include "enemies/SoldierMoves.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"

namespace vellorin {

void RocketPropeller::describe(Describe<RocketPropeller>& d) {
    d.needsObjectNamed(objects::Player);
    d.field<&RocketPropeller::targetPlayer>("targetPlayer");
}

void RocketPropeller::Start() {
    // When no player is found, a targetPlayer set by the scene is kept.
    if (GameObject* player = world().find(objects::Player)) targetPlayer = player;
}

void RocketPropeller::Update() {
    if (!targetPlayer) {
        if (!reported_) soldier::reportMissing(*this, "RocketPropeller", "targetPlayer", "no \"Player\"; the rocket flies nowhere");
        reported_ = true;
        return;
    }
    Transform& self = transform();
    const glm::vec3 goal = targetPlayer->transform().position();
    const glm::vec3 toGoal = goal - self.position();
    const float left = glm::length(toGoal);
    // At the goal there is no direction to face, and left is the divisor in the step below.
    if (left < 1e-5f) return;
    self.lookAt(goal);
    const float step = speed * world().time().deltaTime;
    // A 0.02 s frame gives a step of 0.6: from 12 units away the rocket covers 0.05 of toGoal, and
    // from 0.4 away it lands exactly on the goal.
    self.setPosition(step >= left ? goal : self.position() + toGoal * (step / left));
}

} // namespace vellorin
