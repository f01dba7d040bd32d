// Attack helicopter: path pick, take-off on the first shot, and firing at its spots.
#include "enemies/EnemyHeliAI.h"

#include <glm/geometric.hpp>

#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "enemies/SoldierMoves.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/PathMover.h"
#include "engine/kit/WaypointPath.h"

namespace vellorin {

namespace {
// An unset or removed spot is never in range, so one missing target leaves the other working.
bool within(const Transform& self, const Ref<GameObject>& spot, float range) {
    return spot && glm::distance(self.position(), spot->transform().position()) < range;
}
} // namespace

void EnemyHeliAI::describe(Describe<EnemyHeliAI>& d) {
    d.field<&EnemyHeliAI::pathcon1>("pathcon1")
        .field<&EnemyHeliAI::pathcon2>("pathcon2")
        .field<&EnemyHeliAI::target1>("target1")
        .field<&EnemyHeliAI::target2>("target2")
        .field<&EnemyHeliAI::fireEffect1>("fireEffect1")
        .field<&EnemyHeliAI::fireEffect2>("fireEffect2")
        .field<&EnemyHeliAI::fireEffect3>("fireEffect3")
        .field<&EnemyHeliAI::healthDecreaser>("healthDecreaser")
        .field<&EnemyHeliAI::fireSound>("fireSound");
}

// The mover picks the path up when it first runs, which is after the first shot.
void EnemyHeliAI::Awake() {
    PathMover* mover = getComponent<PathMover>();
    if (!mover) {
        reportOnce(NoMover, "pathcon1", "the helicopter has no PathMover to fly its path");
        return;
    }
    // Drawn once per helicopter: 0 takes pathcon1, any other result pathcon2.
    mover->path = world().random().range(0, 2) == 0 ? pathcon1 : pathcon2;
}

void EnemyHeliAI::Update() {
    // Read again each frame, so sound switched on during the mission still starts the engine and
    // the gunfire.
    const bool sound = soundOn(world().prefs());
    if (FPSInputController::firstFire) {
        if (PathMover* mover = getComponent<PathMover>()) mover->setEnabled(true);
        // This is the source on the helicopter itself; the gunfire has its own on the fireSound
        // object.
        if (AudioSource* engine = getComponent<AudioSource>(); engine && sound) engine->setEnabled(true);
    }
    const bool over = GameController::isGameOver;
    // The health decreaser follows this test every frame: on while a spot is in range and the game
    // is not over, off again as soon as either fails.
    if (!over && atFiringSpot()) fire(sound);
    else if (healthDecreaser) healthDecreaser->setActive(false);
    // Ignores the sound setting, since silencing must work whatever the player chose.
    if (over) setFireSound(false);
}

// Either spot is enough, and the helicopter's facing plays no part.
bool EnemyHeliAI::atFiringSpot() const {
    return within(transform(), target1, firingRange) || within(transform(), target2, firingRange);
}

// Only reached while the mission is still on.
void EnemyHeliAI::fire(bool soundAllowed) {
    // Goes through pointers to the three fields, so the references are not copied; unset effects
    // are skipped.
    for (const Ref<GameObject>* effect : {&fireEffect1, &fireEffect2, &fireEffect3})
        if (*effect) (*effect)->setActive(true);
    if (healthDecreaser) healthDecreaser->setActive(true);
    if (soundAllowed) setFireSound(true);
}

void EnemyHeliAI::setFireSound(bool on) {
    // An unset object and one without an AudioSource both end as null and share one report.
    AudioSource* source = fireSound ? fireSound->getComponent<AudioSource>() : nullptr;
    if (source) source->setEnabled(on);
    else reportOnce(NoFireSound, "fireSound", "no object with an AudioSource; the gunfire stays silent");
}

// setFireSound() can fail on every frame, so only the first report of each problem goes through.
void EnemyHeliAI::reportOnce(unsigned problem, const char* field, const char* what) {
    if (!reported_.first(problem)) return;
    soldier::reportMissing(*this, "EnemyHeliAI", field, what);
}

} // namespace vellorin
