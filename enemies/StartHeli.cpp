// Rotor spin and engine sound of a helicopter.
#include "enemies/StartHeli.h"

#include "core/PrefKeys.h"
#include "enemies/SoldierMoves.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"

namespace vellorin {

void StartHeli::describe(Describe<StartHeli>& d) {
    d.field<&StartHeli::topFan>("topFan")
        .field<&StartHeli::backFan>("backFan")
        .field<&StartHeli::speedTopFan>("speedTopFan")
        .field<&StartHeli::speedBackFan>("speedBackFan")
        .field<&StartHeli::activeMyRootSound>("activeMyRootSound");
}

void StartHeli::Start() {
    // The sound setting is read once, here; this component does not look at it again if it changes
    // later.
    if (!activeMyRootSound || !soundOn(world().prefs())) return;
    // The source is looked up on the topmost ancestor, not on this object, and enabling it is the
    // only thing done to it.
    if (AudioSource* engine = transform().root().gameObject().getComponent<AudioSource>()) engine->setEnabled(true);
    else reportOnce(NoRootSound, "activeMyRootSound", "set, but the helicopter's root has no AudioSource");
}

// Per frame, not per second: the rotor blur was tuned to the frame rate.
void StartHeli::Update() {
    // Each rotor is checked on its own, so a missing one leaves the other spinning. The angle
    // ignores frame time: 20 degrees per frame is 1200 per second at 60 frames and 600 at 30.
    if (topFan) topFan->transform().rotate({0.0f, speedTopFan, 0.0f});
    else reportOnce(NoTop, "topFan", "not set; the top rotor does not spin");
    if (backFan) backFan->transform().rotate({speedBackFan, 0.0f, 0.0f});
    else reportOnce(NoBack, "backFan", "not set; the tail rotor does not spin");
}

void StartHeli::reportOnce(unsigned problem, const char* field, const char* what) {
    // Update meets the same unset rotor every frame; this check keeps that to one error line for
    // each problem.
    if (!reported_.first(problem)) return;
    soldier::reportMissing(*this, "StartHeli", field, what);
}

} // namespace vellorin
