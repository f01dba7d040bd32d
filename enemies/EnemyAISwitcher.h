// Chooses, every frame, between a soldier's patrol and assault behaviours: assault once the first shot has
// fallen when `OnlyOneTimeSwitchAI` is set, patrol otherwise. An alternating soldier flips that flag at random
// intervals, so after the shot he changes between assault and patrol spells.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class EnemyAISwitcher : public Component {
public:
    static void describe(Describe<EnemyAISwitcher>& d);

    bool OnlyOneTimeSwitchAI = false;
    bool BothAIAlternateSwitch = false;
    float AIswitchMinTime = 0.0f; // seconds, the shortest spell of an alternating soldier
    float AIswitchMaxTime = 0.0f;

    void Start() override;
    void Update() override;
    void AlternateAIswitch();

private:
    bool spellTimesUsable() const;
};

} // namespace vellorin
