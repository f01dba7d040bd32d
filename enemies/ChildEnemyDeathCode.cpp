/*
 * Swaps a soldier for a body and a blood effect in a single Start run. His pose is read first,
 * then he is destroyed, then both replacements are spawned from the copied values. Halting the
 * carrier's path mover is a separate last step.
 */
#include "enemies/ChildEnemyDeathCode.h"

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/KitSpawn.h"
#include "engine/kit/PathMover.h"

namespace vellorin {

void ChildEnemyDeathCode::describe(Describe<ChildEnemyDeathCode>& d) {
    d.field<&ChildEnemyDeathCode::enemyToBeDestroyed>("enemyToBeDestroyed")
        .field<&ChildEnemyDeathCode::DeadBodyReplacement>("DeadBodyReplacement")
        .field<&ChildEnemyDeathCode::myScale>("myScale")
        .field<&ChildEnemyDeathCode::stopTank>("stopTank")
        .field<&ChildEnemyDeathCode::bloodPrefab>("bloodPrefab")
        .field<&ChildEnemyDeathCode::bloodEffect>("bloodEffect");
}

void ChildEnemyDeathCode::Start() {
    if (!enemyToBeDestroyed) {
        Log::error("ChildEnemyDeathCode on \"" + gameObject().name() + "\": field \"enemyToBeDestroyed\": no soldier");
    } else {
        Transform& soldier = enemyToBeDestroyed->transform();
        // Kept by value, since the soldier is destroyed before the body that needs it is made.
        myScale = soldier.localScale();
        const glm::vec3 position = soldier.position();
        const glm::quat rotation = soldier.rotation();
        enemyToBeDestroyed->destroy();
        if (GameObject* body = spawnTemplate(world(), DeadBodyReplacement, position, rotation, 0.1f))
            body->transform().setLocalScale(myScale);
        // Raised 1.5 units on y: a soldier at height 2 gets his blood at 3.5.
        bloodEffect = spawnTemplate(world(), bloodPrefab, position + glm::vec3(0.0f, 1.5f, 0.0f), rotation, 0.5f);
    }
    // Reached without a soldier too, so the carrier can still be stopped.
    if (!stopTank) return;
    if (auto* mover = getComponent<PathMover>()) mover->speed = 0.0f;
}

} // namespace vellorin
