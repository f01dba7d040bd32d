/*
 * Checks two conditions each frame, the first shot before the distance to the spot, and swaps
 * patrol and listening to match. After the shot it removes the listener and then itself, so the
 * swap cannot happen again.
 */
#include "enemies/LeaderAddressSwitcher.h"

#include <glm/geometric.hpp>

#include "enemies/LeaderAddressing.h"
#include "enemies/SoldierBehaviours.h"
#include "engine/base/GameObject.h"
#include "engine/kit/FPSInputController.h"

namespace vellorin {

void LeaderAddressSwitcher::describe(Describe<LeaderAddressSwitcher>& d) {
    d.field<&LeaderAddressSwitcher::destination>("destination");
}

void LeaderAddressSwitcher::Update() {
    auto* listening = getComponent<LeaderAddressing>();
    if (FPSInputController::firstFire) {
        setBehaviourEnabled(&gameObject(), patrolBehaviour, true);
        if (listening) {
            listening->setEnabled(false);
            listening->destroy();
        }
        destroy();
        return;
    }
    if (!destination || glm::distance(transform().position(), destination->transform().position()) >= 0.99f) return;
    // Repeated on each frame he stays in range, so a patrol switched on elsewhere goes off again.
    setBehaviourEnabled(&gameObject(), patrolBehaviour, false);
    if (listening) listening->setEnabled(true);
}

} // namespace vellorin
