// Shared switching of the binocular intro and its skip.
#include "sniper/BinocularIntroObjects.h"

#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"

namespace vellorin {

// EnvSoundsGO1 and envSoundGO1 are separate fields despite their likeness, and so are the two
// ending in 2: BinocularCameraScript switches the first pair, SkipAnimation the second. Each needs
// its own entry here.
void BinocularIntroObjects::describe(Describe<BinocularIntroObjects>& d) {
    d.field<&BinocularIntroObjects::firstTimeCheckerGO>("firstTimeCheckerGO")
     .field<&BinocularIntroObjects::player>("player")
     .field<&BinocularIntroObjects::canvas>("canvas")
     .field<&BinocularIntroObjects::BinocularCanvas>("BinocularCanvas")
     .field<&BinocularIntroObjects::EnvSoundsGO1>("EnvSoundsGO1")
     .field<&BinocularIntroObjects::EnvSoundsGO2>("EnvSoundsGO2")
     .field<&BinocularIntroObjects::AnimBGSound>("AnimBGSound")
     .field<&BinocularIntroObjects::typingSoundGO>("typingSoundGO")
     .field<&BinocularIntroObjects::GOimpFunctions>("GOimpFunctions")
     .field<&BinocularIntroObjects::GOplayer>("GOplayer")
     .field<&BinocularIntroObjects::GOgameController>("GOgameController")
     .field<&BinocularIntroObjects::GOMaincanvas>("GOMaincanvas")
     .field<&BinocularIntroObjects::envSoundGO1>("envSoundGO1")
     .field<&BinocularIntroObjects::envSoundGO2>("envSoundGO2")
     .op<&BinocularIntroObjects::SkipAnimation>("SkipAnimation");
}

// An unset object never stops the caller: a required one is logged and the remaining switches
// still run. The message uses type().name, so it is meant to tell the camera's component from the
// button's.
void BinocularIntroObjects::show(const Ref<GameObject>& object, bool visible, const char* field, Need need) const {
    if (object) {
        object->setActive(visible);
        return;
    }
    if (need == Need::Required)
        Log::error(type().name + " on \"" + gameObject().name() + "\": " + field + " is not set; it cannot be " +
                   (visible ? "shown" : "hidden"));
}

// All four are required. firstTimeCheckerGO is not among them; both callers show it themselves
// afterwards, as an optional object.
void BinocularIntroObjects::showGameplay() const {
    show(GOplayer, true, "GOplayer");
    show(GOMaincanvas, true, "GOMaincanvas");
    show(GOimpFunctions, true, "GOimpFunctions");
    show(GOgameController, true, "GOgameController");
}

// Reaches much the same state as BinocularCameraScript::introEnds but does not touch its on flag,
// and it hides BinocularCanvas directly instead of through invoke.
void BinocularIntroObjects::SkipAnimation() {
    show(BinocularCanvas, false, "BinocularCanvas");
    // The intro's own animation must not switch anything back on later.
    for (auto* animation : gameObject().getComponents<AnimationPlayer>()) animation->setEnabled(false);
    show(canvas, true, "canvas");
    show(player, true, "player");
    show(typingSoundGO, false, "typingSoundGO");
    show(AnimBGSound, false, "AnimBGSound");
    showGameplay();
    show(envSoundGO1, true, "envSoundGO1", Need::Optional);
    show(envSoundGO2, true, "envSoundGO2", Need::Optional);
    show(firstTimeCheckerGO, true, "firstTimeCheckerGO", Need::Optional);
    // What goes is the object this component sits on: the button when the button skips, the intro
    // camera with its Camera when the camera's own script does. The delay leaves it in place for
    // 0.2 seconds after the switching above.
    gameObject().destroy(skipRemovalSeconds);
}

} // namespace vellorin
