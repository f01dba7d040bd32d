// The tank rocket's explosion, its lethal hit on the player and its fixed life span.
#include "sniper/RocketHitDetection.h"

#include <glm/geometric.hpp>

#include "core/OnscreenBlood.h"
#include "core/SceneVocabulary.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/KitSpawn.h"
#include "engine/physics/Collision.h"

namespace vellorin {

void RocketHitDetection::describe(Describe<RocketHitDetection>& d) {
    d.needsObjectNamed(objects::Player);
    d.field<&RocketHitDetection::target>("target")
     .field<&RocketHitDetection::OnScreenBloodEffectTankGO>("OnScreenBloodEffectTankGO")
     .field<&RocketHitDetection::explosionPrefab>("explosionPrefab");
}

// An object found by name replaces the reference set in the scene; when the search finds none,
// that reference stays.
void RocketHitDetection::Awake() {
    if (GameObject* player = world().find("Player")) target = player;
    if (GameObject* overlay = world().find("OnScreenBloodEffectTank")) OnScreenBloodEffectTankGO = overlay;
}

// Starts the life span at once, so a rocket that never touches the player goes too.
void RocketHitDetection::Start() { gameObject().destroy(lifeSeconds); }

void RocketHitDetection::Update() {
    // Being within 1 unit is only logged; the hit itself comes from OnCollisionEnter().
    if (target && glm::distance(target->transform().position(), transform().position()) < 1.0f)
        Log::debug("i have hit player");
}

void RocketHitDetection::OnCollisionEnter(const Collision& collision) {
    GameObject* touched = collision.gameObject.get();
    Log::debug(touched ? touched->name() : std::string());
    // The explosion appears at the first contact point, unrotated, whatever was touched. Only the
    // player's tag leads on to hitPlayer(); after other contacts the rocket stays until its life
    // span ends.
    spawnTemplate(world(), explosionPrefab, collision.contacts[0].point, glm::quat(1, 0, 0, 0));
    if (touched && touched->compareTag("Player")) hitPlayer();
}

void RocketHitDetection::hitPlayer() {
    Log::debug("i have hit player");
    GameObject* overlayObject = OnScreenBloodEffectTankGO.get();
    OnscreenBlood* overlay = overlayObject ? overlayObject->getComponent<OnscreenBlood>() : nullptr;
    if (overlay) {
        // The overlay is switched on before tankHit() is called on it.
        overlay->setEnabled(true);
        overlay->tankHit();
    } else {
        Log::error("RocketHitDetection on \"" + gameObject().name() +
                   "\": OnScreenBloodEffectTankGO has no OnscreenBlood to show the hit");
    }
    // Outside the branch on purpose: the rocket goes after a player hit even when no overlay could
    // show it.
    gameObject().destroy(afterPlayerHitSeconds);
}

} // namespace vellorin
