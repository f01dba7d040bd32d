/*
 * Decides once, in Awake, whether this object's AudioSource goes on; nothing here looks again, so
 * a later pause or mission end does not switch it off.
 */
#include "enemies/EffectSoundController.h"

#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SceneVocabulary.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {

bool EffectSoundController::shouldSound() const {
    // A world without prefs counts as sound off.
    if (!world().hasPrefs() || !soundOn(world().prefs())) return false;
    if (GameController::isPause || GameController::isGameOver || GameController::isMissionComplete) return false;
    return world().countWithTag(tags::EnemyRoot) > 0;
}

void EffectSoundController::Awake() {
    if (!shouldSound()) return;
    if (auto* source = getComponent<AudioSource>()) source->setEnabled(true);
    else Log::warning("EffectSoundController on \"" + gameObject().name() + "\": no AudioSource to switch on");
}

} // namespace vellorin
