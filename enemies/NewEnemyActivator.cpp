/*
 * Watches pairs of objects every frame once activationAfterDeath is set, and switches on the
 * second of a pair when the handle to the first is empty. Start only reports short lists; Update
 * bounds the loop and works out the scene rule, and replace acts on one pair. No pair is
 * remembered as done, so the switch-on is repeated each frame.
 */
#include "enemies/NewEnemyActivator.h"

#include <algorithm>

#include "core/SceneVocabulary.h"
#include "enemies/SoldierBehaviours.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

namespace {
constexpr std::size_t pairsWatched = 2;
}

void NewEnemyActivator::describe(Describe<NewEnemyActivator>& d) {
    d.field<&NewEnemyActivator::activationAfterDeath>("activationAfterDeath")
        .field<&NewEnemyActivator::enemyToBeReplaced>("enemyToBeReplaced")
        .field<&NewEnemyActivator::replaceWithEnemy>("replaceWithEnemy")
        .field<&NewEnemyActivator::SetActiveTrue>("SetActiveTrue");
}

void NewEnemyActivator::Start() {
    if (enemyToBeReplaced.size() < pairsWatched || replaceWithEnemy.size() < pairsWatched)
        Log::error("NewEnemyActivator on \"" + gameObject().name() +
                   "\": fields \"enemyToBeReplaced\"/\"replaceWithEnemy\" need two entries each; missing pairs are skipped");
}

void NewEnemyActivator::Update() {
    if (!activationAfterDeath) return;
    const std::string& scene = SceneManager::of(world()).activeSceneName();
    // The last two missions bring back only the first replacement object.
    const bool firstPairOnly = scene == scenes::Level8 || scene == scenes::Level9;
    // The smallest of the three sizes bounds the loop: lists of 2 and 1 entries give one pair, and
    // an empty list gives none.
    const std::size_t pairs = std::min({pairsWatched, enemyToBeReplaced.size(), replaceWithEnemy.size()});
    for (std::size_t pair = 0; pair < pairs; ++pair) replace(pair, firstPairOnly);
}

void NewEnemyActivator::replace(std::size_t pair, bool firstPairOnly) {
    const Ref<GameObject>& replacement = replaceWithEnemy[pair];
    if (enemyToBeReplaced[pair] || !replacement) return;
    // This branch returns before firstPairOnly is looked at, so patrol behaviours come on for both
    // pairs in every scene.
    if (!SetActiveTrue) {
        setBehaviourEnabled(replacement.get(), patrolBehaviour, true);
        return;
    }
    if (pair == 0 || !firstPairOnly) replacement->setActive(true);
}

} // namespace vellorin
