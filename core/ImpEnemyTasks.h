// Frees its object from its parent when it first runs, keeping its place in the world, so the soldier moves
// on its own and not with whatever it was placed under.
#pragma once

#include "engine/base/Component.h"

namespace vellorin {

class ImpEnemyTasks : public Component {
public:
    static void describe(Describe<ImpEnemyTasks>&) {}

    void Start() override;
};

} // namespace vellorin
