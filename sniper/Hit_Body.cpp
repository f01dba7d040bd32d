// Hit dispatch by the struck receiver's tag, body hits with their short cool-down, the kills and the lock.
#include "sniper/Hit_Body.h"

#include <string>

#include "core/GameController.h"
#include "core/MissionState.h"
#include "core/SceneVocabulary.h"
#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/FlyingBullet.h"
#include "engine/kit/KitSpawn.h"
#include "engine/physics/RaycastHit.h"
#include "engine/prefs/Prefs.h"
#include "sniper/smoothlookAtCS.h"

namespace vellorin {

void Hit_Body::describe(Describe<Hit_Body>& d) {
    d.inherit<HitReceiver>()
     .field<&Hit_Body::deadBodyPrefab>("deadBodyPrefab")
     .field<&Hit_Body::deadBody>("deadBody")
     .field<&Hit_Body::myScale>("myScale")
     .field<&Hit_Body::hitCounter>("hitCounter")
     .field<&Hit_Body::allowHit>("allowHit")
     .field<&Hit_Body::thisOneDead>("thisOneDead")
     .field<&Hit_Body::HeadShotCanvas>("HeadShotCanvas")
     .op<&Hit_Body::ApplyDamage>("ApplyDamage")
     .op<&Hit_Body::HeadShot>("HeadShot")
     .op<&Hit_Body::CivilianHit>("CivilianHit")
     .op<&Hit_Body::HeliHit>("HeliHit")
     .op<&Hit_Body::allowHitTrue>("allowHitTrue");
}

void Hit_Body::Start() {
    // Taken here because replaceRoot() later gives this scale to the body it makes.
    myScale = root().transform().localScale();
    // Every gun the store sells kills with one body hit; an unknown gun leaves the scene's count.
    const int gun = world().hasPrefs() ? world().prefs().getInt("GunEquipped") : 0;
    // Without prefs the gun counts as 0, so the count becomes 1 there as well.
    if (gun >= 0 && gun <= 4) hitCounter = 1;
}

void Hit_Body::OnHit(const RaycastHit& hit, FlyingBullet& bullet) {
    // The order matters: dispatch() may replace the root and mark it for destruction, so the
    // camera is aimed first.
    aimBulletCamera(bullet);
    damageRoot(bullet);
    AddAudio(hit.point);
    dispatch();
    if (gameObject().compareTag("Lock")) breakLock();
    spawnDecay(hit, bullet);
    Log::debug(gameObject().tag());
}

// A bullet camera watching the shot turns to the figure that was struck: the one that set off with this
// bullet, not an earlier one still watching its own kill; for a bullet without one, any bullet camera.
void Hit_Body::aimBulletCamera(const FlyingBullet& bullet) const {
    GameObject* camera = nullptr;
    // Takes the first camera of this bullet that still exists; empty references are passed over.
    for (const Ref<GameObject>& own : bullet.cameras())
        if (own && !camera) camera = own.get();
    if (!camera) camera = world().findWithTag(tags::MyActionCam);
    if (!camera) return;
    if (auto* lookAt = camera->getComponent<smoothlookAtCS>()) lookAt->target = &root();
}

void Hit_Body::dispatch() {
    const std::string& tag = gameObject().tag();
    // Checked before rootBody(), so that a tag without an outcome, such as "Lock", does not log a
    // missing Hit_Body on its root.
    const bool known = tag == "EnemyHead" || tag == "Enemy" || tag == "Dog" || tag == "Civilian" || tag == "HeliRocket";
    if (!known) return;
    Hit_Body* body = rootBody();
    if (!body) return;
    if (tag == "EnemyHead") body->HeadShot();
    else if (tag == "Civilian") body->CivilianHit();
    else if (tag == "HeliRocket") body->HeliHit();
    else body->ApplyDamage();
}

Hit_Body* Hit_Body::rootBody() const {
    GameObject& r = root();
    if (auto* body = r.getComponent<Hit_Body>()) return body;
    Log::error("Hit_Body on \"" + gameObject().name() + "\": RootObject \"" + r.name() + "\" has no Hit_Body");
    return nullptr;
}

void Hit_Body::breakLock() {
    Log::debug("lock hit");
    // The broken lock completes the mission only when no "EnemyRoot" object is left; lockBroken is
    // set either way.
    if (world().countWithTag("EnemyRoot") == 0) GameController::isMissionComplete = true;
    MissionState::current().lockBroken = true;
    // The short delay keeps the lock in place for the spawnDecay() call and the tag log that
    // follow in OnHit().
    gameObject().destroy(0.01f);
}

void Hit_Body::ApplyDamage() {
    Log::debug("InSide body hit of : " + gameObject().name());
    if (down()) return;
    // When dispatch() calls this, the name is the root's, not that of the struck part. A root
    // named "Dog" skips the count and dies at the first hit.
    if (gameObject().name() != "Dog") {
        // With hitCounter at 2, the first hit lowers it to 1 and the figure lives. A hit within
        // the next 0.2 s is not counted; one after that lowers it to 0 and leads to die().
        if (allowHit) {
            allowHit = false;
            hitCounter -= 1;
            invoke("allowHitTrue", hitCooldownSeconds);
            if (auto* animation = gameObject().getComponentInChildren<Animation>()) animation->Play("HitFromFront");
        }
        if (hitCounter > 0) return; // wounded, not dead
    }
    die();
}

void Hit_Body::die() {
    replaceRoot();
    thisOneDead = true;
    Log::debug("camera active hona chahye!");
}

// Kills at once, whatever hitCounter and allowHit say.
void Hit_Body::HeadShot() {
    if (down()) return;
    replaceRoot();
    spawnTemplateAtOwnPose(world(), HeadShotCanvas);
    thisOneDead = true;
    world().time().timeScale = 1.0f; // ends the bullet camera's slow motion
}

void Hit_Body::CivilianHit() {
    if (down()) return;
    die();
    // Sets the fixed step to 0.02 s, 50 steps per second of game time; unlike a head shot, this
    // leaves timeScale alone.
    world().time().fixedDeltaTime = 0.02f;
}

// thisOneDead is not set here; a second hit is stopped by down() seeing the root's pending
// destruction.
void Hit_Body::HeliHit() {
    if (down()) return;
    replaceRoot();
}

bool Hit_Body::down() const { return thisOneDead || root().destroyPending(); }

// The root's pose is read before it is destroyed. The root goes even when no replacement was made,
// and deadBody is then null, so code that uses it must check.
GameObject* Hit_Body::replaceRoot() {
    GameObject& r = root();
    if (!deadBodyPrefab)
        Log::error("Hit_Body on \"" + gameObject().name() + "\": deadBodyPrefab is not set; nothing replaces it");
    GameObject* body = spawnTemplate(world(), deadBodyPrefab, r.transform().position(), r.transform().rotation());
    if (body) body->transform().setLocalScale(myScale);
    deadBody = body;
    r.destroy();
    return body;
}

} // namespace vellorin
