/*
 * Does its work from Start: one random clip unless physics moves the body, audio only if the sound
 * setting allows it, and a delayed call for the score. AddScoreNow runs apart from the clip, so a
 * ragdoll or a body without clips still counts. It adds one to the controller's enemyKilled, and
 * reschedules itself while a controller exists but its object cannot be found.
 */
#include "enemies/RandomDeathAnims.h"

#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/anim/Animation.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {

void RandomDeathAnims::describe(Describe<RandomDeathAnims>& d) {
    d.needsObjectNamed(objects::GameController, NeededName::When::Later);
    d.field<&RandomDeathAnims::deathAnims>("deathAnims")
        .field<&RandomDeathAnims::RandomStaticAnim>("RandomStaticAnim")
        .field<&RandomDeathAnims::AddScore>("AddScore")
        .field<&RandomDeathAnims::isRagdoll>("isRagdoll")
        .field<&RandomDeathAnims::bloodSpreadPos0>("bloodSpreadPos0")
        .field<&RandomDeathAnims::bloodSpreadPos1>("bloodSpreadPos1")
        .field<&RandomDeathAnims::bloodSpreadGO>("bloodSpreadGO")
        .op<&RandomDeathAnims::AddScoreNow>("AddScoreNow");
}

void RandomDeathAnims::Start() {
    if (!isRagdoll) playDeathClip();
    if (soundOn(world().prefs())) setAudioEnabled(&gameObject(), true);
    invoke("AddScoreNow", 4.0f);
}

void RandomDeathAnims::playDeathClip() {
    if (deathAnims.empty()) {
        Log::error("RandomDeathAnims on \"" + gameObject().name() + "\": field \"deathAnims\": no death clip");
        return;
    }
    RandomStaticAnim = world().random().range(0, static_cast<int>(deathAnims.size()));
    const ClipRef& chosen = deathAnims[static_cast<std::size_t>(RandomStaticAnim)];
    // The markers belong to clips 0 and 1. A pick of 2 or more also selects bloodSpreadPos1 here,
    // and the RandomStaticAnim <= 1 test below then leaves the pool where it is.
    const Ref<GameObject>& marker = RandomStaticAnim == 0 ? bloodSpreadPos0 : bloodSpreadPos1;
    if (bloodSpreadGO && RandomStaticAnim <= 1 && marker) bloodSpreadGO->transform().setPosition(marker->transform().position());
    Animation* animation = getComponent<Animation>();
    if (!animation) return;
    if (AnimationState* state = animation->state(chosen.name())) state->wrapMode = WrapMode::ClampForever;
    animation->Play(chosen.name());
}

void RandomDeathAnims::AddScoreNow() {
    if (!AddScore) return;
    GameObject* hub = world().find(objects::GameController);
    // The bullet camera switches the controller's object off while it rides; a kill due then counts once the
    // controller is back instead of being lost.
    if (!hub && GameController::instance) {
        // With the object off from 3.8 to 4.7 seconds, the tries at 4.0 and 4.5 fail and the one
        // at 5.0 counts.
        invoke("AddScoreNow", retryAfter);
        return;
    }
    // With no controller at all the kill is dropped and not tried again.
    if (!hub) return;
    if (auto* controller = hub->getComponent<GameController>()) controller->enemyKilled += 1;
}

} // namespace vellorin
