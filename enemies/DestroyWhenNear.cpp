/*
 * Checks the distance every frame until it drops below 3, then removes the other object and this
 * component.
 */
#include "enemies/DestroyWhenNear.h"

#include <glm/geometric.hpp>

#include "engine/base/GameObject.h"

namespace vellorin {

void DestroyWhenNear::describe(Describe<DestroyWhenNear>& d) {
    d.field<&DestroyWhenNear::toBeDestroyed>("toBeDestroyed");
}

void DestroyWhenNear::Update() {
    // The empty test comes first because the distance reads through the reference.
    if (!toBeDestroyed || glm::distance(transform().position(), toBeDestroyed->transform().position()) >= 3.0f) return;
    toBeDestroyed->destroy();
    destroy();
}

} // namespace vellorin
