// The soldier's gun: fire rate by mission, a 2 s hold when first switched on, bullets pushed off the muzzle
// and a muzzle aimed at the player, exactly in "Level2" and up to a unit low and to the left elsewhere.
#include "enemies/FiringScript.h"

#include <glm/gtc/quaternion.hpp>

#include "core/SceneVocabulary.h"
#include "enemies/SoldierMoves.h"
#include "engine/anim/Animation.h"
#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"

namespace vellorin {

void FiringScript::describe(Describe<FiringScript>& d) {
    d.needsObjectNamed(objects::Player);
    d.field<&FiringScript::bulletFiredPos>("bulletFiredPos")
        .field<&FiringScript::BulletPrefab>("BulletPrefab")
        .field<&FiringScript::bulletCloneMade>("bulletCloneMade")
        .field<&FiringScript::PlayerPos>("PlayerPos")
        .field<&FiringScript::fireRate>("fireRate")
        .field<&FiringScript::nextFire>("nextFire")
        .field<&FiringScript::allowFire>("allowFire")
        .op<&FiringScript::AllowFireNow>("AllowFireNow");
}

// Values set in the scene for fireRate and allowFire are overwritten here. In Level4 the rate is 3
// or 4 s, the upper bound of range() being exclusive; elsewhere it is 2 s. The sit/stand soldier's
// 2.5 s comes last and so wins in Level4 too.
void FiringScript::Start() {
    PlayerPos = Ref<GameObject>(world().find(objects::Player));
    const bool level4 = SceneManager::of(world()).activeSceneName() == scenes::Level4;
    fireRate = level4 ? static_cast<float>(world().random().range(3, 5)) : 2.0f;
    if (gameObject().name() == objects::SitStandEnemy) fireRate = 2.5f;
    allowFire = false;
    invoke("AllowFireNow", 2.0f);
}

void FiringScript::Update() {
    if (world().time().time > nextFire && allowFire && !holdsFire()) fire();
}

bool FiringScript::holdsFire() const {
    const auto* animation = getComponent<Animation>();
    return animation && (animation->IsPlaying(soldier::crouchClip) || soldier::flinching(animation));
}

// A missing muzzle or bullet leaves nextFire alone, so the shot is tried again on the next frame
// and goes ahead once the field is filled.
void FiringScript::fire() {
    if (!bulletFiredPos || !BulletPrefab) {
        const unsigned problem = bulletFiredPos ? NoBullet : NoMuzzle;
        if (reported_.first(problem))
            soldier::reportMissing(*this, "FiringScript", bulletFiredPos ? "BulletPrefab" : "bulletFiredPos", "not set; no bullet leaves");
        return;
    }
    const Transform& muzzle = bulletFiredPos->transform();
    TemplateLibrary& templates = SceneManager::of(world()).templates();
    // The bullet starts unrotated (the identity, w first); its direction comes from the push along
    // the muzzle alone.
    GameObject* made = templates.instantiate(world(), BulletPrefab, muzzle.position(), glm::quat(1, 0, 0, 0));
    // Set before the result is looked at, so a failed instantiation also waits a full interval: at
    // 10 s with a rate of 2.5 the next try comes after 12.5 s.
    nextFire = static_cast<float>(world().time().time) + fireRate;
    if (!made) return; // the library has said why
    bulletCloneMade = Ref<GameObject>(made);
    if (auto* body = made->getComponent<Rigidbody>()) body->AddForce(muzzle.forward() * pushForce(), ForceMode::Force);
    else if (reported_.first(NoBody)) {
        soldier::reportMissing(*this, "FiringScript", "BulletPrefab", "template \"" + BulletPrefab.name + "\" has no Rigidbody");
    }
}

float FiringScript::pushForce() const {
    return SceneManager::of(world()).activeSceneName() == scenes::Level1 ? 3000.0f : 8000.0f;
}

// Aims the muzzle for the shot fire() takes in a later Update(), which reads its forward
// direction. Outside Level2, range(-1, 1) yields -1 or 0 for x and y separately, so about one aim
// in four is exact and the rest fall a unit off in world x, y or both.
void FiringScript::LateUpdate() {
    if (!bulletFiredPos || !PlayerPos) return;
    glm::vec3 aim = PlayerPos->transform().position();
    if (SceneManager::of(world()).activeSceneName() != scenes::Level2) {
        Random& random = world().random();
        aim.x += static_cast<float>(random.range(-1, 1));
        aim.y += static_cast<float>(random.range(-1, 1));
    }
    bulletFiredPos->transform().lookAt(aim);
}

} // namespace vellorin
