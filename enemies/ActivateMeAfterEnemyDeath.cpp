#include "enemies/ActivateMeAfterEnemyDeath.h"

#include "enemies/SoldierBehaviours.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"

namespace vellorin {

void ActivateMeAfterEnemyDeath::describe(Describe<ActivateMeAfterEnemyDeath>& d) {
    d.field<&ActivateMeAfterEnemyDeath::deathAwaitedEnemy>("deathAwaitedEnemy");
}

// An unset enemy reads as one already dead, so the soldier wakes at once; worth a line for whoever built the scene.
void ActivateMeAfterEnemyDeath::Start() {
    if (!deathAwaitedEnemy)
        Log::warning("ActivateMeAfterEnemyDeath on \"" + gameObject().name() +
                     "\": field \"deathAwaitedEnemy\" is not set; the soldier wakes at once");
}

void ActivateMeAfterEnemyDeath::Update() {
    if (deathAwaitedEnemy) return;
    setBehaviourEnabled(&gameObject(), patrolBehaviour, true);
    if (leaving_) return;
    leaving_ = true;
    destroy(1.0f);
}

} // namespace vellorin
