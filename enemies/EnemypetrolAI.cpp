// The ordinary soldier's per-frame decision: the alert gate, the turn toward the player, then firing (static,
// running to the firing position, sit/stand cycle or regular) once alert, or the patrol before it.
#include "enemies/EnemypetrolAI.h"

#include "core/SceneVocabulary.h"
#include "enemies/FiringScript.h"
#include "enemies/SoldierMoves.h"
#include "engine/anim/Animation.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/nav/NavMeshAgent.h"

namespace vellorin {

// The operation names registered at the end are the same strings this class gives to invoke() and
// waitForPick(), so a renamed method needs its string changed in both places.
void EnemypetrolAI::describe(Describe<EnemypetrolAI>& d) {
    d.needsObjectNamed(objects::Player);
    d.field<&EnemypetrolAI::AllDestinations>("AllDestinations")
        .field<&EnemypetrolAI::navAgent>("navAgent")
        .field<&EnemypetrolAI::currentDest>("currentDest")
        .field<&EnemypetrolAI::getInDestSelection>("getInDestSelection")
        .field<&EnemypetrolAI::getInDestSelectionSequential>("getInDestSelectionSequential")
        .field<&EnemypetrolAI::runAnim>("runAnim")
        .field<&EnemypetrolAI::walkAnim>("walkAnim")
        .field<&EnemypetrolAI::fireAnim>("fireAnim")
        .field<&EnemypetrolAI::patrolPointLeastDelay>("patrolPointLeastDelay")
        .field<&EnemypetrolAI::patrolPointMostDelay>("patrolPointMostDelay")
        .field<&EnemypetrolAI::patrolspeed>("patrolspeed")
        .field<&EnemypetrolAI::patrolPointDist>("patrolPointDist")
        .field<&EnemypetrolAI::target>("target")
        .field<&EnemypetrolAI::doTurn>("doTurn")
        .field<&EnemypetrolAI::firePos>("firePos")
        .field<&EnemypetrolAI::isStaticEnemy>("isStaticEnemy")
        .field<&EnemypetrolAI::myTimer>("myTimer")
        .field<&EnemypetrolAI::isLinearPathPatrol>("isLinearPathPatrol")
        .field<&EnemypetrolAI::nextPoint>("nextPoint")
        .field<&EnemypetrolAI::runningSpeed>("runningSpeed")
        .field<&EnemypetrolAI::isSitStandEnemy>("isSitStandEnemy")
        .field<&EnemypetrolAI::mp40LookingAroundSquat>("mp40LookingAroundSquat")
        .field<&EnemypetrolAI::healthDecreaserGO>("healthDecreaserGO")
        .field<&EnemypetrolAI::fireSound>("fireSound")
        .field<&EnemypetrolAI::startFireAudioLoop>("startFireAudioLoop")
        .field<&EnemypetrolAI::myFireEffect>("myFireEffect")
        .field<&EnemypetrolAI::ActivateForFire>("ActivateForFire")
        .field<&EnemypetrolAI::myFireScript>("myFireScript")
        .op<&EnemypetrolAI::SelectFirstDest>("SelectFirstDest")
        .op<&EnemypetrolAI::SequentialPatrol>("SequentialPatrol")
        .op<&EnemypetrolAI::ActivationForFire>("ActivationForFire")
        .op<&EnemypetrolAI::ActivateHealthDecreaser>("ActivateHealthDecreaser")
        .op<&EnemypetrolAI::CallFireSound>("CallFireSound")
        .op<&EnemypetrolAI::startFireAudioLoopTrue>("startFireAudioLoopTrue");
}

void EnemypetrolAI::Awake() {
    SelectFirstDest();
}

void EnemypetrolAI::OnEnable() {
    if (!isLinearPathPatrol) invoke("SelectFirstDest", 0.0f);
    navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (navAgent) {
        navAgent->speed = patrolspeed;
        navAgent->stoppingDistance = patrolPointDist;
    } else if (reported_.first(NoAgent)) {
        soldier::reportMissing(*this, "EnemypetrolAI", "navAgent", "the soldier has no NavMeshAgent; it will not move");
    }
    // Being enabled always starts him calm. If the first shot has already been fired, Update()
    // brings the alert back about a second later.
    ActivateForFire = false;
    myFireScript = Ref<FiringScript>(getComponent<FiringScript>());
}

void EnemypetrolAI::Start() {
    if (navAgent) navAgent->speed = patrolspeed;
    doTurn = false;
    myTimer = 0.0f;
    if (isLinearPathPatrol) SequentialPatrol();
    // Walkers of one squad do not walk in step.
    if (Animation* anim = animation(); anim && walkAnim)
        (*anim)[walkAnim.name()].speed = world().random().range(0, 2) == 0 ? 1.1f : 0.9f;
    ActivateForFire = false;
    myFireScript = Ref<FiringScript>(getComponent<FiringScript>());
}

// Raises the flag as well as choosing the point: patrol() spends that flag on arrival to schedule
// one further pick. With no destinations both stay untouched.
void EnemypetrolAI::SelectFirstDest() {
    if (AllDestinations.empty()) return;
    // The upper bound is exclusive: four destinations give indices 0 to 3. The pick may repeat the
    // current point, and then he waits there again.
    currentDest = AllDestinations[static_cast<std::size_t>(world().random().range(0, static_cast<int>(AllDestinations.size())))];
    getInDestSelection = true;
}

// Goes through the list once without wrapping. With three points, successive calls from nextPoint
// 0 pick 0, 1 and 2; a fourth finds nextPoint at 3 and leaves the destination and the flag alone.
void EnemypetrolAI::SequentialPatrol() {
    if (nextPoint < 0 || nextPoint >= static_cast<int>(AllDestinations.size())) return;
    currentDest = AllDestinations[static_cast<std::size_t>(nextPoint)];
    ++nextPoint;
    getInDestSelectionSequential = true;
}

void EnemypetrolAI::ActivationForFire() {
    ActivateForFire = true;
    Log::debug("yup aa gya");
}

// fireStatic() schedules this after five seconds, sitStandCycle() with no delay. It switches the
// gun on too, and nothing in this class switches the health decreaser off again.
void EnemypetrolAI::ActivateHealthDecreaser() {
    setGun(true);
    if (healthDecreaserGO) healthDecreaserGO->setActive(true);
}

void EnemypetrolAI::CallFireSound() {
    soldier::gunfire(*this, fireSound, startFireAudioLoop);
}

// The turn comes before the branches that set doTurn, so a change of doTurn shows one frame later.
// Exactly one of the three branches runs each frame.
void EnemypetrolAI::Update() {
    if (!FPSInputController::firstFire) {
        soldier::setShown(myFireEffect, false);
        ActivateForFire = false;
    } else if (!ActivateForFire) {
        invoke("ActivationForFire", 1.0f);
    }
    target = Ref<GameObject>(world().find(objects::Player));
    if (doTurn && target) soldier::turnToward(transform(), target->transform().position(), world().time().deltaTime);

    if (ActivateForFire && isStaticEnemy) fireStatic();
    else if (ActivateForFire) runToFirePos();
    else patrol();
}

void EnemypetrolAI::fireStatic() {
    doTurn = true;
    invoke("CallFireSound", 0.2f);
    Animation* anim = animation();
    if (!soldier::flinching(anim)) {
        soldier::crossFade(anim, fireAnim, 0.2f);
        soldier::setShown(myFireEffect, true);
    } else {
        soldier::setShown(myFireEffect, false);
    }
    if (healthDecreaserGO) invoke("ActivateHealthDecreaser", 5.0f);
    Log::debug("enable fire for static");
    // Left on even through a flinch, unlike in fireAtPosition(): FiringScript::holdsFire() keeps
    // the bullets back while the flinch plays.
    setGun(true);
}

// Runs on every alert frame, after arrival too: the agent is resumed and sent to the goal, then
// stopped again if he is within patrolPointDist of it. A soldier pushed out of that radius
// therefore runs back by himself.
void EnemypetrolAI::runToFirePos() {
    if (!firePos) {
        if (reported_.first(NoFirePos)) soldier::reportMissing(*this, "EnemypetrolAI", "firePos", "not set; the alert soldier has nowhere to run");
        return;
    }
    const glm::vec3 goal = firePos->transform().position();
    Animation* anim = animation();
    if (navAgent) {
        navAgent->speed = runningSpeed;
        navAgent->Resume();
    }
    if (anim && runAnim) (*anim)[runAnim.name()].speed = 0.85f;
    if (!soldier::flinching(anim)) soldier::crossFade(anim, runAnim, 0.2f);
    if (navAgent) navAgent->SetDestination(goal);
    if (!soldier::reached(transform().position(), goal, patrolPointDist)) {
        doTurn = false;
        soldier::setShown(myFireEffect, false);
        setGun(false);
        return;
    }
    if (navAgent) navAgent->Stop();
    doTurn = true;
    // Counts only frames spent at the position: a soldier who leaves it at 3 s picks the cycle up
    // at 3 s when he is back.
    myTimer += world().time().deltaTime;
    if (isSitStand()) sitStandCycle();
    else fireAtPosition();
}

// One pass of the cycle: crouching up to 4.4 s, standing and firing from there to 6 s, then the
// timer returns to zero and the next frame's delta starts the crouch again. runToFirePos()
// advances the timer before calling this, so it is above zero whenever time moves.
void EnemypetrolAI::sitStandCycle() {
    Animation* anim = animation();
    if (myTimer > 0.0f && myTimer < 4.4f) {
        if (!mp40LookingAroundSquat) {
            if (reported_.first(NoCrouch)) soldier::reportMissing(*this, "EnemypetrolAI", "mp40LookingAroundSquat", "not set; a sit/stand soldier needs a crouch clip");
        } else if (anim) {
            (*anim)[mp40LookingAroundSquat.name()].speed = 0.75f;
            anim->CrossFade(mp40LookingAroundSquat.name(), 0.2f);
        }
        // The clip named soldier::crouchClip is what silences him. With another clip in this field
        // he keeps gun and effect on during this phase, except while flinching.
        if (mp40LookingAroundSquat.name() == soldier::crouchClip) {
            soldier::setShown(myFireEffect, false);
            setGun(false);
            return;
        }
        invoke("CallFireSound", 0.2f);
        const bool flinch = soldier::flinching(anim);
        soldier::setShown(myFireEffect, !flinch);
        setGun(!flinch);
    } else if (myTimer > 4.4f && myTimer < 6.0f) {
        soldier::setShown(myFireEffect, true);
        if (soldier::flinching(anim)) {
            soldier::setShown(myFireEffect, false);
            setGun(false);
        } else {
            soldier::crossFade(anim, fireAnim, 0.2f);
            setGun(true);
        }
        if (healthDecreaserGO) invoke("ActivateHealthDecreaser", 0.0f);
        invoke("CallFireSound", 0.2f);
    } else {
        myTimer = 0.0f;
        setGun(false);
    }
}

// Gun and effect drop together for a flinch and return after it. Switching the gun back on does
// not repeat FiringScript's two-second hold, which its Start() sets up once.
void EnemypetrolAI::fireAtPosition() {
    Animation* anim = animation();
    if (soldier::flinching(anim)) {
        soldier::setShown(myFireEffect, false);
        setGun(false);
    } else {
        soldier::crossFade(anim, fireAnim, 0.02f);
        soldier::setShown(myFireEffect, true);
        setGun(true);
    }
    invoke("CallFireSound", 0.2f);
}

// On arrival the flag is spent, the agent stops and a pick is scheduled; further frames at the
// point end in the last branch until the pick sets a new point and raises the flag. Static and
// linear-path soldiers leave at once, with gun and effect untouched.
void EnemypetrolAI::patrol() {
    if (isStaticEnemy || isLinearPathPatrol || AllDestinations.empty() || !currentDest) return;
    const bool there = soldier::reached(transform().position(), currentDest->transform().position(), patrolPointDist);
    if (there && getInDestSelection) {
        waitForPick("SelectFirstDest", getInDestSelection);
    } else if (!there) {
        if (navAgent) {
            navAgent->speed = patrolspeed;
            navAgent->Resume();
            navAgent->SetDestination(currentDest->transform().position());
        }
        Animation* anim = animation();
        if (!soldier::flinching(anim)) soldier::crossFade(anim, walkAnim, 0.2f);
        doTurn = false;
        soldier::setShown(myFireEffect, false);
        setGun(false);
    } else if (getInDestSelectionSequential) {
        waitForPick("SequentialPatrol", getInDestSelectionSequential);
    } else {
        setGun(false);
    }
}

// The flag is the caller's own member, passed by reference. Clearing it keeps later frames from
// scheduling the pick again; the method named by pick raises it once more.
void EnemypetrolAI::waitForPick(const char* pick, bool& flag) {
    invoke(pick, static_cast<float>(waitTime()));
    flag = false;
    if (navAgent) navAgent->Stop();
    soldier::setShown(myFireEffect, false);
    setGun(false);
}

// A soldier without a FiringScript is allowed and has no gun to switch. Switching it on only
// permits shots; FiringScript's own timing decides when they leave.
void EnemypetrolAI::setGun(bool on) {
    if (myFireScript) myFireScript->setEnabled(on);
}

// FiringScript checks the object name alone for its 2.5 s rate, so the flag by itself changes the
// stance cycle but not the rate of fire.
bool EnemypetrolAI::isSitStand() const {
    return isSitStandEnemy || gameObject().name() == objects::SitStandEnemy;
}

float EnemypetrolAI::waitTime() {
    return static_cast<float>(soldier::waitSeconds(world().random(), patrolPointLeastDelay, patrolPointMostDelay));
}

Animation* EnemypetrolAI::animation() const {
    return getComponent<Animation>();
}

} // namespace vellorin
