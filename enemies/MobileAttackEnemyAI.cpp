// The attacking soldier's cycle: run to a point, attack there for a random whole number of seconds, pick
// the next point; frozen once the mission is over.
#include "enemies/MobileAttackEnemyAI.h"

#include "core/GameController.h"
#include "core/SceneVocabulary.h"
#include "enemies/SoldierMoves.h"
#include "engine/anim/Animation.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/nav/NavMeshAgent.h"

namespace vellorin {

// SelectRandomAttackPoint and SelectLinearAttackPoint are bound under the same strings that
// pickOperation and flinchAway hand to invoke, so a rename has to change both places.
void MobileAttackEnemyAI::describe(Describe<MobileAttackEnemyAI>& d) {
    d.needsObjectNamed(objects::Player);
    d.field<&MobileAttackEnemyAI::attackPoints>("attackPoints")
        .field<&MobileAttackEnemyAI::navAgent>("navAgent")
        .field<&MobileAttackEnemyAI::currentDest>("currentDest")
        .field<&MobileAttackEnemyAI::AttackAnimations>("AttackAnimations")
        .field<&MobileAttackEnemyAI::runAnim>("runAnim")
        .field<&MobileAttackEnemyAI::AttackPointLeastDelay>("AttackPointLeastDelay")
        .field<&MobileAttackEnemyAI::AttackPointMostDelay>("AttackPointMostDelay")
        .field<&MobileAttackEnemyAI::getInDestSelection>("getInDestSelection")
        .field<&MobileAttackEnemyAI::getInDestSelectionSequential>("getInDestSelectionSequential")
        .field<&MobileAttackEnemyAI::patrolspeed>("patrolspeed")
        .field<&MobileAttackEnemyAI::patrolPointDist>("patrolPointDist")
        .field<&MobileAttackEnemyAI::target>("target")
        .field<&MobileAttackEnemyAI::doTurn>("doTurn")
        .field<&MobileAttackEnemyAI::isLinearPathFollow>("isLinearPathFollow")
        .field<&MobileAttackEnemyAI::nextPoint>("nextPoint")
        .field<&MobileAttackEnemyAI::fireSound>("fireSound")
        .field<&MobileAttackEnemyAI::startFireAudioLoop>("startFireAudioLoop")
        .field<&MobileAttackEnemyAI::myFireEffect>("myFireEffect")
        .op<&MobileAttackEnemyAI::SelectRandomAttackPoint>("SelectRandomAttackPoint")
        .op<&MobileAttackEnemyAI::SelectLinearAttackPoint>("SelectLinearAttackPoint")
        .op<&MobileAttackEnemyAI::CallFireSound>("CallFireSound")
        .op<&MobileAttackEnemyAI::startFireAudioLoopTrue>("startFireAudioLoopTrue");
}

// Fetches the agent, schedules the first pick and looks up the player once. Until a pick or the
// scene has set currentDest, Update neither runs nor attacks.
void MobileAttackEnemyAI::Start() {
    navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (navAgent) navAgent->speed = patrolspeed;
    else soldier::reportMissing(*this, "MobileAttackEnemyAI", "navAgent", "the soldier has no NavMeshAgent; it will not move");
    invoke(pickOperation(), 0.0f);
    target = Ref<GameObject>(world().find(objects::Player));
}

// An empty list leaves currentDest and the flag alone. In random mode the draw may return the
// point where he already stands; the flag is raised all the same, so the next Update attacks there
// again without a run.
void MobileAttackEnemyAI::SelectRandomAttackPoint() {
    if (attackPoints.empty()) return;
    currentDest = attackPoints[static_cast<std::size_t>(world().random().range(0, static_cast<int>(attackPoints.size())))];
    getInDestSelection = true;
}

// After the last point the soldier attacks there once more, then starts over at the first.
void MobileAttackEnemyAI::SelectLinearAttackPoint() {
    // With three points, calls at nextPoint 0, 1 and 2 send him to those points. The fourth finds
    // 3, resets it to 0 and keeps currentDest, and the fifth goes to point 0. A null currentDest
    // also takes the reset branch and stays null, so this mode needs a first destination from the
    // scene.
    if (nextPoint >= 0 && nextPoint < static_cast<int>(attackPoints.size()) && currentDest) {
        currentDest = attackPoints[static_cast<std::size_t>(nextPoint)];
        ++nextPoint;
    } else {
        nextPoint = 0;
    }
    getInDestSelectionSequential = true;
}

void MobileAttackEnemyAI::CallFireSound() {
    soldier::gunfire(*this, fireSound, startFireAudioLoop);
}

void MobileAttackEnemyAI::Update() {
    if (GameController::isGameOver) return;
    if (doTurn && target) soldier::turnToward(transform(), target->transform().position(), world().time().deltaTime);
    if (currentDest) {
        // Once he has arrived and the pick is used up, neither branch runs: he stands and attacks
        // until a scheduled pick changes the flag or the destination.
        const bool there = soldier::reached(transform().position(), currentDest->transform().position(), patrolPointDist);
        if (there && selectionFlag()) attackHere();
        else if (!there) runToPoint();
    }
    flinchAway();
}

// Runs once per pick: the raised selection flag lets Update in, and clearing it here keeps the
// following frames from queueing more picks and restarting the clip.
void MobileAttackEnemyAI::attackHere() {
    if (isLinearPathFollow) Log::debug("me idhr hun");
    // The wait counts from arrival, so the attack lasts until this pick fires unless a flinch
    // sends him off sooner.
    invoke(pickOperation(), static_cast<float>(soldier::waitSeconds(world().random(), AttackPointLeastDelay, AttackPointMostDelay)));
    selectionFlag() = false;
    if (navAgent) navAgent->Stop();
    if (AttackAnimations.empty()) {
        // Without clips the rest of the attack still happens; reportedNoClips_ limits the message
        // to the first such attack.
        if (!reportedNoClips_) soldier::reportMissing(*this, "MobileAttackEnemyAI", "AttackAnimations", "empty; no attack clip to play");
        reportedNoClips_ = true;
    } else {
        const int pick = world().random().range(0, static_cast<int>(AttackAnimations.size()));
        soldier::crossFade(getComponent<Animation>(), AttackAnimations[static_cast<std::size_t>(pick)], 0.7f);
    }
    soldier::setShown(myFireEffect, true);
    doTurn = true;
    CallFireSound();
}

// Called on every frame away from the point. Resume undoes the Stop from attackHere, and renewing
// the destination follows a point that moves. Clearing doTurn ends the turning toward the player
// that attackHere began.
void MobileAttackEnemyAI::runToPoint() {
    Log::debug("me idhr hun");
    if (navAgent) {
        navAgent->speed = patrolspeed;
        navAgent->Resume();
        navAgent->SetDestination(currentDest->transform().position());
    }
    soldier::crossFade(getComponent<Animation>(), runAnim, 0.2f);
    doTurn = false;
    soldier::setShown(myFireEffect, false);
}

// A hit while stationed at a point: leave for a random point half a second later.
void MobileAttackEnemyAI::flinchAway() {
    // A lowered flag means the last pick was already used for an attack, so a flinch on the run
    // toward a fresh pick is ignored.
    if (!soldier::flinching(getComponent<Animation>()) || selectionFlag()) return;
    soldier::setShown(myFireEffect, false);
    invoke("SelectRandomAttackPoint", 0.5f);
}

} // namespace vellorin
