/*
 * Takes a soldier through a list of timed clips while turning his heading toward an object. Start
 * slows the opening clip before asking for it through NextAnimation, which passes the shared index
 * to nextCycleClip; Update does the turning and ends the component at the first shot.
 */
#include "enemies/LeaderAddressing.h"

#include "enemies/SoldierBehaviours.h"
#include "engine/anim/Animation.h"
#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"

namespace vellorin {

void LeaderAddressing::describe(Describe<LeaderAddressing>& d) {
    d.field<&LeaderAddressing::lookDirection>("lookDirection")
        .field<&LeaderAddressing::Anims>("Anims")
        .field<&LeaderAddressing::timers>("timers")
        .field<&LeaderAddressing::index>("index")
        .op<&LeaderAddressing::NextAnimation>("NextAnimation");
}

void LeaderAddressing::Start() {
    // The first clip is the slow one that opens the talk.
    if (auto* animation = getComponent<Animation>(); animation && !Anims.empty())
        if (AnimationState* first = animation->state(Anims[0].name())) first->speed = 0.5f;
    NextAnimation();
}

void LeaderAddressing::NextAnimation() { nextCycleClip(*this, Anims, timers, index, "Anims"); }

void LeaderAddressing::Update() {
    // There is no return here, so the turn below still runs in the frame that calls destroy().
    if (FPSInputController::firstFire) destroy();
    if (lookDirection) turnHeadingToward(transform(), lookDirection->transform().position(), 6.0f * world().time().deltaTime);
}

} // namespace vellorin
