// The prisoner's per-frame choice between resting, panic, cowering and walking out, and the door.
#include "enemies/PrisonerAI.h"

#include <string>

#include <glm/geometric.hpp>

#include "core/SceneVocabulary.h"
#include "engine/anim/Animation.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/nav/NavMeshAgent.h"

namespace vellorin {

namespace {
constexpr const char* doorClip = "DoorOpening";
constexpr float rescueSpeed = 1.8f;
constexpr float nearDistance = 0.5f;
constexpr float panicPickSeconds = 5.0f;
const std::string walkClipName = "maleWalk";
} // namespace

void PrisonerAI::describe(Describe<PrisonerAI>& d) {
    d.field<&PrisonerAI::patrolPointsInsidePrison>("patrolPointsInsidePrison")
        .field<&PrisonerAI::selectNextPt>("selectNextPt")
        .field<&PrisonerAI::myAgent>("myAgent")
        .field<&PrisonerAI::runInside>("runInside")
        .field<&PrisonerAI::afraidAnims>("afraidAnims")
        .field<&PrisonerAI::currentDest>("currentDest")
        .field<&PrisonerAI::AfterMissionCompletePoint>("AfterMissionCompletePoint")
        .field<&PrisonerAI::door>("door")
        .field<&PrisonerAI::lockGO>("lockGO")
        .op<&PrisonerAI::selectNextPtTrue>("selectNextPtTrue");
}

void PrisonerAI::Start() {
    myAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (!myAgent) reportOnce(NoAgent, "myAgent", "the prisoner has no NavMeshAgent; he will not move");
    if (afraidAnims.empty() || !afraidAnims[0]) reportOnce(NoAfraid, "afraidAnims", "no cowering clip in entry 0");
    if (!AfterMissionCompletePoint) reportOnce(NoRescue, "AfterMissionCompletePoint", "not set; he cannot walk out");
    // ClampForever holds the clip's last frame, so the door stays open after it has swung.
    if (!door) reportOnce(NoDoor, "door", "not set; no door opens");
    else if (auto* anim = door->getComponentInChildren<Animation>(); anim && anim->state(doorClip))
        anim->state(doorClip)->wrapMode = WrapMode::ClampForever;
    // lockBroken is static and outlives this object, so without the reset a lock shot in an
    // earlier mission could open the door at once.
    lockBroken = false;
}

// Settles on one clip per frame, with later steps overriding earlier ones. If the lock is shot
// while enemies remain, calm sends him to entry 0 and the door opens; when the last enemy is gone,
// rescued sends him out. A null or empty clip starts nothing and leaves the running animation
// alone.
void PrisonerAI::Update() {
    const bool enemiesLeft = world().countWithTag(tags::EnemyRoot) > 0;
    const std::string* clip = nullptr;
    if (!enemiesLeft) clip = rescued();
    else if (!FPSInputController::firstFire || lockBroken) clip = calm();
    else clip = panic();
    if (lockBroken) openDoor();
    // Ends the walk at the rescue point: rescued returns the walk clip on each frame, so without
    // this he would keep stepping on the spot.
    if (AfterMissionCompletePoint && near(AfterMissionCompletePoint.get())) clip = cower();
    Animation* anim = gameObject().getComponentInChildren<Animation>();
    if (anim && clip && !clip->empty()) anim->Play(*clip);
}

// Walking out takes two conditions: no enemies left, which Update has checked, and a broken lock,
// checked here. Setting the destination again each frame replaces any cell point left over from
// calm or panic.
const std::string* PrisonerAI::rescued() {
    if (lockGO) lockGO->setActive(true);
    if (!lockBroken) return cower();
    if (myAgent) myAgent->speed = rescueSpeed;
    goTo(AfterMissionCompletePoint.get());
    return &walkClipName;
}

const std::string* PrisonerAI::calm() {
    if (patrolPointsInsidePrison.empty()) return noPoints();
    const GameObject* spot = patrolPointsInsidePrison[0].get();
    goTo(spot);
    return walkOrCower(&walkClipName, spot);
}

// selectNextPt is the gate for a new draw, closed here and opened again by selectNextPtTrue after
// 5 seconds. If index 2 is drawn and he arrives after 3 seconds, he cowers for the remaining 2,
// then draws again, perhaps the same index.
const std::string* PrisonerAI::panic() {
    if (patrolPointsInsidePrison.empty()) return noPoints();
    if (selectNextPt) {
        selectNextPt = false;
        invoke("selectNextPtTrue", panicPickSeconds);
        currentDest = world().random().range(0, static_cast<int>(patrolPointsInsidePrison.size()));
        goTo(patrolPointsInsidePrison[static_cast<std::size_t>(currentDest)].get());
    }
    // currentDest is also a scene field, so while the gate is closed from the start it can hold an
    // index that no draw has produced.
    if (currentDest < 0 || currentDest >= static_cast<int>(patrolPointsInsidePrison.size())) return nullptr;
    return walkOrCower(&runInside.name(), patrolPointsInsidePrison[static_cast<std::size_t>(currentDest)].get());
}

const std::string* PrisonerAI::noPoints() {
    reportOnce(NoPoints, "patrolPointsInsidePrison", "needs at least one cell point; he stays where he is");
    return nullptr;
}

const std::string* PrisonerAI::cower() {
    return afraidAnims.empty() ? nullptr : &afraidAnims[0].name();
}

// A null point counts as not reached, so the moving clip is returned and near is not called.
const std::string* PrisonerAI::walkOrCower(const std::string* moving, const GameObject* point) {
    return point && near(point) ? cower() : moving;
}

void PrisonerAI::goTo(const GameObject* point) {
    if (myAgent && point) myAgent->SetDestination(point->transform().position());
}

// Dereferences point, so callers test it for null first.
bool PrisonerAI::near(const GameObject* point) const {
    return glm::distance(transform().position(), point->transform().position()) <= nearDistance;
}

void PrisonerAI::openDoor() {
    if (!door) return;
    if (auto* anim = door->getComponentInChildren<Animation>()) anim->Play(doorClip);
}

// noPoints can come here every frame; reported_ lets each kind of problem through once.
void PrisonerAI::reportOnce(Problem problem, const char* field, const char* text) {
    if (!reported_.first(problem)) return;
    Log::error("PrisonerAI on \"" + gameObject().name() + "\": field \"" + field + "\": " + text);
}

} // namespace vellorin
