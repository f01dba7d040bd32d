/*
 * Runs a chain of delayed calls, each of which places one effect and asks for the next. Start
 * queues the first call, and EffectProduction queues another only at its end, so an early return
 * there breaks the chain for good.
 */
#include "core/PlayerHideOutEffects.h"

#include "core/GameController.h"
#include "core/SceneVocabulary.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

void PlayerHideOutEffects::describe(Describe<PlayerHideOutEffects>& d) {
    // scheduleNext asks for EffectProduction by this string, so the two spellings have to match.
    d.field<&PlayerHideOutEffects::AllEffects>("AllEffects")
        .field<&PlayerHideOutEffects::effectPositions>("effectPositions")
        .field<&PlayerHideOutEffects::minTimeInterval>("minTimeInterval")
        .field<&PlayerHideOutEffects::maxTimeInterval>("maxTimeInterval")
        .op<&PlayerHideOutEffects::EffectProduction>("EffectProduction");
}

void PlayerHideOutEffects::Start() { scheduleNext(); }

void PlayerHideOutEffects::scheduleNext() {
    invoke("EffectProduction", world().random().range(minTimeInterval, maxTimeInterval));
}

// A pause, a loss or a win ends the effects for the rest of the mission: nothing asks again.
void PlayerHideOutEffects::EffectProduction() {
    SceneManager& scenes = SceneManager::of(world());
    if (GameController::isPause || GameController::isGameOver || GameController::isMissionComplete ||
        scenes.activeSceneName() != scenes::Level9)
        return;
    if (AllEffects.empty() || effectPositions.empty() || !effectPositions.front()) {
        Log::error("PlayerHideOutEffects on \"" + gameObject().name() +
                   "\": AllEffects and effectPositions need at least one entry each");
        return;
    }
    // An unset spot places nothing this round but keeps the chain going. The first entry is
    // different: it must be set, because its rotation is used for every effect, whichever spot
    // gives the position.
    const Ref<GameObject>& spot = effectPositions[world().random().range(0, static_cast<int>(effectPositions.size()))];
    if (spot)
        scenes.templates().instantiate(world(), AllEffects.front(), spot->transform().position(),
                                       effectPositions.front()->transform().rotation());
    scheduleNext();
}

} // namespace vellorin
