/*
 * Measures every frame how far the marker is from the soldier and, on the first frame below 3.7
 * units, starts his patrol, drops his path mover and removes itself.
 */
#include "enemies/ActivateAI.h"

#include <string>

#include <glm/geometric.hpp>

#include "enemies/SoldierBehaviours.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/kit/PathMover.h"

namespace vellorin {

void ActivateAI::describe(Describe<ActivateAI>& d) { d.field<&ActivateAI::endPoint>("endPoint"); }

void ActivateAI::Update() {
    // Covers an unset soldier as well as one already gone.
    if (!endPoint) return;
    const float distance = glm::distance(transform().position(), endPoint->transform().position());
    Log::debug("distance given " + std::to_string(distance));
    if (distance >= 3.7f) return;
    Log::debug("distance inside");
    setBehaviourEnabled(endPoint.get(), patrolBehaviour, true);
    if (auto* mover = endPoint->getComponent<PathMover>()) {
        mover->speed = 0.0f;
        mover->destroy();
    }
    destroy();
}

} // namespace vellorin
