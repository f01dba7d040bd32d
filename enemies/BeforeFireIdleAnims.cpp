/*
 * Start makes the first NextAnimation call and nextCycleClip does the rest with the clips, their
 * times and the index; Update only watches the shared first-shot flag.
 */
#include "enemies/BeforeFireIdleAnims.h"

#include "enemies/SoldierBehaviours.h"
#include "engine/kit/FPSInputController.h"

namespace vellorin {

// NextAnimation is registered as an op so that it can be called by name after a delay.
void BeforeFireIdleAnims::describe(Describe<BeforeFireIdleAnims>& d) {
    d.field<&BeforeFireIdleAnims::idleAnims>("idleAnims")
        .field<&BeforeFireIdleAnims::timers>("timers")
        .field<&BeforeFireIdleAnims::index>("index")
        .op<&BeforeFireIdleAnims::NextAnimation>("NextAnimation");
}

void BeforeFireIdleAnims::Start() { NextAnimation(); }

void BeforeFireIdleAnims::NextAnimation() { nextCycleClip(*this, idleAnims, timers, index, "idleAnims"); }

// Removing the component also drops the pending NextAnimation.
void BeforeFireIdleAnims::Update() {
    if (FPSInputController::firstFire) destroy();
}

} // namespace vellorin
