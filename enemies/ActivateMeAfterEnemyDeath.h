// A soldier who waits for another enemy's death: once that enemy is gone his patrol behaviour is switched
// on, every frame, and 1 s later the component leaves.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class ActivateMeAfterEnemyDeath : public Component {
public:
    static void describe(Describe<ActivateMeAfterEnemyDeath>& d);

    Ref<GameObject> deathAwaitedEnemy;

    void Start() override;
    void Update() override;

private:
    bool leaving_ = false;
};

} // namespace vellorin
