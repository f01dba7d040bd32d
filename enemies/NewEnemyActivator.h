// Reinforcements for dead enemies, pair by pair: when enemyToBeReplaced[i] is gone, replaceWithEnemy[i] is
// switched on, either the whole object (`SetActiveTrue`) or its patrol behaviour. Two pairs are watched.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class NewEnemyActivator : public Component {
public:
    static void describe(Describe<NewEnemyActivator>& d);

    bool activationAfterDeath = false;
    std::vector<Ref<GameObject>> enemyToBeReplaced; // at least two, paired with replaceWithEnemy
    std::vector<Ref<GameObject>> replaceWithEnemy;
    bool SetActiveTrue = false;

    void Start() override;
    void Update() override;

private:
    void replace(std::size_t pair, bool firstPairOnly);
};

} // namespace vellorin
