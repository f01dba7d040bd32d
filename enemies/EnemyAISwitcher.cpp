/*
 * Turns one flag, OnlyOneTimeSwitchAI, into the on and off state of two behaviours on the same
 * soldier, renewed every frame by Update. For an alternating soldier Start calls AlternateAIswitch
 * once; it flips the flag and then schedules its own next call.
 */
#include "enemies/EnemyAISwitcher.h"

#include <cmath>

#include "enemies/SoldierBehaviours.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"

namespace vellorin {

void EnemyAISwitcher::describe(Describe<EnemyAISwitcher>& d) {
    d.field<&EnemyAISwitcher::OnlyOneTimeSwitchAI>("OnlyOneTimeSwitchAI")
        .field<&EnemyAISwitcher::BothAIAlternateSwitch>("BothAIAlternateSwitch")
        .field<&EnemyAISwitcher::AIswitchMinTime>("AIswitchMinTime")
        .field<&EnemyAISwitcher::AIswitchMaxTime>("AIswitchMaxTime")
        .op<&EnemyAISwitcher::AlternateAIswitch>("AlternateAIswitch");
}

void EnemyAISwitcher::Start() {
    if (BothAIAlternateSwitch) AlternateAIswitch();
}

void EnemyAISwitcher::Update() {
    const GameObject* soldier = &gameObject();
    if (behaviourOf(soldier, assaultBehaviour) && OnlyOneTimeSwitchAI && FPSInputController::firstFire) {
        setBehaviourEnabled(soldier, patrolBehaviour, false);
        setBehaviourEnabled(soldier, assaultBehaviour, true);
        return;
    }
    // With the flag set this is reached before the shot or when there is no assault behaviour;
    // both behaviours are then left as they are.
    if (OnlyOneTimeSwitchAI) return;
    setBehaviourEnabled(soldier, patrolBehaviour, true);
    setBehaviourEnabled(soldier, assaultBehaviour, false);
}

void EnemyAISwitcher::AlternateAIswitch() {
    OnlyOneTimeSwitchAI = !OnlyOneTimeSwitchAI;
    // Checked after the flip, so unusable times leave the soldier with the flipped flag and no
    // further call.
    if (!spellTimesUsable()) {
        Log::error("EnemyAISwitcher on \"" + gameObject().name() +
                   "\": fields \"AIswitchMinTime\"/\"AIswitchMaxTime\" must be finite, not negative and in order; "
                   "the soldier stops alternating");
        return;
    }
    // With times of 2 and 5 the next flip comes between 2 and 5 s from now.
    invoke("AlternateAIswitch", world().random().range(AIswitchMinTime, AIswitchMaxTime));
}

// Equal times pass and give spells of one fixed length; NaN and infinity are refused.
bool EnemyAISwitcher::spellTimesUsable() const {
    return std::isfinite(AIswitchMinTime) && std::isfinite(AIswitchMaxTime) && AIswitchMinTime >= 0.0f &&
           AIswitchMinTime <= AIswitchMaxTime;
}

} // namespace vellorin
