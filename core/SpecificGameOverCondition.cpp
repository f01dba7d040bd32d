/*
 * Gives the player a limited time to fire the first shot before a soldier raises the alarm
 * himself. Until then Update holds his patrol off; once the wait is over it sends him to the
 * lookout point, where he looks around, then turns to the player and warns. Two delayed calls move
 * him through these stages, and the last sets the shared firstFire flag. Update sees that flag,
 * whether set here or elsewhere, and hands the soldier back to his patrol.
 */
#include "core/SpecificGameOverCondition.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/MissionState.h"
#include "core/SceneVocabulary.h"
#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/KitSpawn.h"
#include "engine/nav/NavMeshAgent.h"

namespace vellorin {
namespace {

// Without a shot the alarm comes after 35 seconds, the walk, 7 seconds of looking around and 2 of
// warning: 44 seconds plus the walk.
constexpr float patienceSeconds = 35.0f;
constexpr float lookAroundSeconds = 7.0f;
constexpr float warningSeconds = 2.0f;
constexpr float arrivedWithin = 0.2f;

} // namespace

void SpecificGameOverCondition::describe(Describe<SpecificGameOverCondition>& d) {
    d.needsObjectNamed(objects::SeePlayerPoint)
        .needsObjectNamed(objects::Player, NeededName::When::Later);
    d.field<&SpecificGameOverCondition::casualWalk>("casualWalk")
        .field<&SpecificGameOverCondition::lookAround>("lookAround")
        .field<&SpecificGameOverCondition::warning>("warning")
        .field<&SpecificGameOverCondition::toPlayLookaround>("toPlayLookaround")
        .field<&SpecificGameOverCondition::toPlayWarningAnim>("toPlayWarningAnim")
        .field<&SpecificGameOverCondition::patrolType>("patrolType")
        .op<&SpecificGameOverCondition::StopLookAround>("StopLookAround")
        .op<&SpecificGameOverCondition::ActivateMyAI>("ActivateMyAI");
}

void SpecificGameOverCondition::Start() {
    myTimer = 0.0f;
    myAgent = getComponent<NavMeshAgent>();
    // Without an agent the component carries on, but nothing here moves the soldier, so he gets no
    // further unless he already stands at the point.
    if (myAgent) myAgent->speed = 2.0f;
    else Log::error("SpecificGameOverCondition on \"" + gameObject().name() + "\": no NavMeshAgent on the soldier");
    activationPoint = world().find(objects::SeePlayerPoint);
    if (!activationPoint)
        Log::error("SpecificGameOverCondition on \"" + gameObject().name() + "\": no object named \"SeePlayerPoint\"");
}

void SpecificGameOverCondition::Update() {
    myTimer += world().time().deltaTime;
    // Tested before the patrol is switched off, so that the frame which sees the flag leaves the
    // patrol running.
    if (FPSInputController::firstFire) return standDown();
    setPatrolEnabled(false);
    // With no lookout point the soldier never raises the alarm, and his patrol stays off until
    // firstFire is set.
    if (myTimer <= patienceSeconds || !activationPoint) return;
    Log::debug("m here");
    const glm::vec3 point = activationPoint->transform().position();
    if (myAgent) myAgent->SetDestination(point);
    auto* animation = getComponent<Animation>();
    // The distance is measured in three dimensions, so a difference in height counts against the
    // 0.2 as well.
    if (glm::distance(transform().position(), point) > arrivedWithin) {
        if (animation) animation->CrossFade(casualWalk.name(), 0.7f);
    } else if (toPlayLookaround) {
        if (animation) animation->Play(lookAround.name());
        // Asked for on every frame spent looking around; standDown cancels whatever is still
        // waiting.
        invoke("StopLookAround", lookAroundSeconds);
    } else if (toPlayWarningAnim) {
        faceThePlayer();
        if (animation) animation->Play(warning.name());
    }
}

void SpecificGameOverCondition::StopLookAround() {
    // Update tests toPlayLookaround first, so it must be cleared for the warning to get its turn.
    toPlayLookaround = false;
    toPlayWarningAnim = true;
    invoke("ActivateMyAI", warningSeconds);
}

void SpecificGameOverCondition::ActivateMyAI() {
    // Nothing is torn down here: the next Update finds the flag and calls standDown. The flag is
    // shared, so other soldiers with this component stand down on it too.
    FPSInputController::firstFire = true;
    MissionState::current().alarmRaised = true; // the defeat menu says so if the player falls after it
}

// Back to the patrol for good: the component goes, and with it the calls it had asked for.
void SpecificGameOverCondition::standDown() {
    setPatrolEnabled(true);
    cancelAllInvokes();
    destroy();
}

void SpecificGameOverCondition::setPatrolEnabled(bool enabled) {
    // Picks components by exact type name, so the patrol can be any type named in patrolType.
    for (const auto& component : gameObject().components())
        if (component->type().name == patrolType) component->setEnabled(enabled);
}

void SpecificGameOverCondition::faceThePlayer() {
    const GameObject* player = world().find(objects::Player);
    if (!player) return;
    const glm::vec3 toPlayer = player->transform().position() - transform().position();
    // Player and soldier at the same place give no direction to turn to.
    if (glm::length(toPlayer) < 1e-4f) return;
    const glm::quat turned =
        glm::slerp(transform().rotation(), lookRotation(toPlayer), std::min(1.0f, 3.0f * world().time().deltaTime));
    transform().setEulerAngles({0.0f, eulerFromQuat(turned).y, 0.0f}); // keep only the heading
}

} // namespace vellorin
