// Tank turret tracking and its single rocket launch.
#include "enemies/TankTurretRotator.h"

#include <glm/gtc/quaternion.hpp>

#include "core/SceneVocabulary.h"
#include "enemies/SoldierMoves.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/kit/KitSpawn.h"

namespace vellorin {

namespace {
// A normalised linear blend, taken the short way round.
glm::quat blend(const glm::quat& from, glm::quat to, float share) {
    // A quaternion and its negative are the same rotation; a negative dot product means the
    // negated one is nearer, and without the flip the blend would go the long way round.
    if (glm::dot(from, to) < 0.0f) to = -to;
    // Blending the components shortens the quaternion, so it is normalised back to a unit
    // rotation.
    return glm::normalize(glm::quat(from.w + (to.w - from.w) * share, from.x + (to.x - from.x) * share,
                                    from.y + (to.y - from.y) * share, from.z + (to.z - from.z) * share));
}
} // namespace

void TankTurretRotator::describe(Describe<TankTurretRotator>& d) {
    d.field<&TankTurretRotator::target>("target")
        .field<&TankTurretRotator::myTurret>("myTurret")
        .field<&TankTurretRotator::tempPointer>("tempPointer")
        .field<&TankTurretRotator::rocketPrefab>("rocketPrefab")
        .field<&TankTurretRotator::rocketInsPoint>("rocketInsPoint")
        .field<&TankTurretRotator::oneRocketFire>("oneRocketFire")
        .op<&TankTurretRotator::FireOneRocket>("FireOneRocket");
}

void TankTurretRotator::Start() {
    // A value loaded into the field is overwritten, so the tank starts with its rocket unfired.
    oneRocketFire = false;
    // The field's own target is kept only when no object has the player's name.
    if (GameObject* player = world().find(objects::Player)) target = player;
}

void TankTurretRotator::Update() {
    if (!target) reportOnce(NoTarget, "target", "not set and no \"Player\"; the turret has nothing to track");
    else if (!tempPointer) reportOnce(NoPointer, "tempPointer", "not set; the turret cannot aim");
    else if (!myTurret) reportOnce(NoTurret, "myTurret", "not set; nothing swings");
    else {
        // The pointer is aimed first because the turret's blend below reads its rotation from this
        // same frame.
        tempPointer->transform().lookAt(target->transform().position());
        Transform& turret = myTurret->transform();
        // A tenth of the remaining turn per frame slows as it closes: after 10 frames about
        // 0.9^10, or 35 percent, is left. The pace follows the frame rate.
        turret.setRotation(blend(turret.rotation(), tempPointer->transform().rotation(), turretShare));
    }
    // One pending launch is enough: only the first due call would fire anyway.
    if (!oneRocketFire && !isInvoking("FireOneRocket")) invoke("FireOneRocket", rocketDelay);
}

void TankTurretRotator::FireOneRocket() {
    if (oneRocketFire) return;
    // The flag is set before the launch point is checked, so a missing point uses up the launch;
    // otherwise Update would schedule another attempt every 3 s.
    oneRocketFire = true;
    if (!rocketInsPoint) {
        reportOnce(NoLaunchPoint, "rocketInsPoint", "not set; the rocket is not launched");
        return;
    }
    const Transform& from = rocketInsPoint->transform();
    // The rocket takes the launch point's pose at this moment, not the one it had when the
    // countdown began.
    spawnTemplate(world(), rocketPrefab, from.position(), from.rotation());
}

void TankTurretRotator::reportOnce(unsigned problem, const char* field, const char* what) {
    if (!reported_.first(problem)) return;
    soldier::reportMissing(*this, "TankTurretRotator", field, what);
}

} // namespace vellorin
