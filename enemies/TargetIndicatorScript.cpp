// Once the player is gone the marker keeps spinning at the size it last had.
#include "enemies/TargetIndicatorScript.h"

#include <glm/geometric.hpp>

#include "core/SceneVocabulary.h"
#include "engine/base/World.h"

namespace vellorin {

void TargetIndicatorScript::describe(Describe<TargetIndicatorScript>& d) {
    d.field<&TargetIndicatorScript::Speed>("Speed")
        .field<&TargetIndicatorScript::distance>("distance")
        .field<&TargetIndicatorScript::player>("player");
}

void TargetIndicatorScript::Start() { player = world().find(objects::Player); }

void TargetIndicatorScript::Update() {
    transform().rotate({0.0f, 0.0f, Speed * world().time().deltaTime});
    if (!player) return;
    distance = glm::distance(transform().position(), player->transform().position());
    const float scale = scalePerUnit * distance;
    transform().setLocalScale({scale, scale, transform().localScale().z});
}

} // namespace vellorin
