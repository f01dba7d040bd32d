// Patrol vehicle: random point picks, the wait at each point, and the drive to the next.
#include "enemies/VehiclesAi.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/SceneVocabulary.h"
#include "enemies/SoldierMoves.h"
#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/kit/KitSpawn.h"
#include "engine/nav/NavMeshAgent.h"

namespace vellorin {

namespace {
// At a 0.02 s frame the share is 0.06, so a level 100 degree gap closes by 6 degrees, then by
// 5.64, easing out as it narrows.
constexpr float turnRate = 3.0f; // share of the turn per second
} // namespace

// Start and Update schedule SelectFirstDest by name, so the op string here has to stay equal to
// the strings they pass to invoke.
void VehiclesAi::describe(Describe<VehiclesAi>& d) {
    d.needsObjectNamed(objects::Player);
    d.field<&VehiclesAi::AllDestinations>("AllDestinations")
        .field<&VehiclesAi::navAgent>("navAgent")
        .field<&VehiclesAi::currentDest>("currentDest")
        .field<&VehiclesAi::getInDestSelection>("getInDestSelection")
        .field<&VehiclesAi::patrolPointLeastDelay>("patrolPointLeastDelay")
        .field<&VehiclesAi::patrolPointMostDelay>("patrolPointMostDelay")
        .field<&VehiclesAi::patrolspeed>("patrolspeed")
        .field<&VehiclesAi::patrolPointDist>("patrolPointDist")
        .field<&VehiclesAi::target>("target")
        .field<&VehiclesAi::doTurn>("doTurn")
        .field<&VehiclesAi::isStaticEnemy>("isStaticEnemy")
        .op<&VehiclesAi::SelectFirstDest>("SelectFirstDest");
}

void VehiclesAi::Start() {
    if (!isStaticEnemy) invoke("SelectFirstDest", 0.0f);
    // Replaces whatever agent the scene put in the field. Later uses still test it, so a vehicle
    // without one goes on picking and measuring but does not drive.
    navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (navAgent) navAgent->speed = patrolspeed;
    else reportOnce(NoAgent, "navAgent", "the vehicle has no NavMeshAgent; it will not move");
    doTurn = false;
}

void VehiclesAi::SelectFirstDest() {
    if (AllDestinations.empty()) {
        reportOnce(NoDestinations, "AllDestinations", "empty; the vehicle has nowhere to drive");
        return;
    }
    // The pick is used directly as an index: with three points it must fall in 0 to 2, so this
    // counts on range leaving out its upper bound. The point just reached can come up again, in
    // which case the vehicle simply waits another time.
    const int count = static_cast<int>(AllDestinations.size());
    currentDest = AllDestinations[static_cast<std::size_t>(world().random().range(0, count))];
    getInDestSelection = true;
}

// Two states share one distance test. Outside the radius the vehicle drives; inside it the first
// frame schedules the next pick, and later frames do nothing until SelectFirstDest sets
// getInDestSelection again.
void VehiclesAi::Update() {
    target = Ref<GameObject>(world().find(objects::Player));
    if (doTurn && target) turnToPlayer();
    if (!currentDest) {
        // A pick may still be on its way (the first one runs next frame); only a vehicle left without one is news.
        if (isStaticEnemy || !isInvoking("SelectFirstDest"))
            reportOnce(NoDest, "currentDest", "not set; the vehicle has no point to measure against");
        return;
    }
    const float d = glm::distance(transform().position(), currentDest->transform().position());
    if (d <= patrolPointDist && getInDestSelection) {
        invoke("SelectFirstDest",
               static_cast<float>(soldier::waitSeconds(world().random(), patrolPointLeastDelay, patrolPointMostDelay)));
        // Cleared at once so that one arrival schedules one pick; otherwise each frame of the wait
        // would queue another.
        getInDestSelection = false;
        if (navAgent) navAgent->Stop();
    } else if (d > patrolPointDist) {
        // The destination is sent again each frame, so a point that moves is followed, and a
        // vehicle pushed out of the radius during its wait drives back to it.
        if (navAgent) {
            navAgent->speed = patrolspeed;
            navAgent->Resume();
            navAgent->SetDestination(currentDest->transform().position());
        }
        doTurn = false;
    }
}

// Heading only, so the vehicle stays on its wheels.
void VehiclesAi::turnToPlayer() {
    Transform& self = transform();
    const glm::vec3 toTarget = target->transform().position() - self.position();
    // At practically the same position there is no direction to build a rotation from, so the
    // heading stays.
    if (glm::length(toTarget) < 1e-4f) return;
    // Without the upper limit a frame longer than a third of a second would turn past the player.
    const float share = std::clamp(turnRate * world().time().deltaTime, 0.0f, 1.0f);
    const glm::quat turned = glm::slerp(self.rotation(), lookRotation(toTarget), share);
    self.setEulerAngles({0.0f, eulerFromQuat(turned).y, 0.0f});
}

void VehiclesAi::reportOnce(unsigned problem, const char* field, const char* what) {
    if (!reported_.first(problem)) return;
    soldier::reportMissing(*this, "VehiclesAi", field, what);
}

} // namespace vellorin
