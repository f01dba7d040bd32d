// Intro start and end by the component's enabling.
#include "sniper/BinocularCameraScript.h"

#include "engine/audio/AudioListener.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/kit/FPSInputController.h"
#include "engine/render/Camera.h"

namespace vellorin {

void BinocularCameraScript::describe(Describe<BinocularCameraScript>& d) {
    d.inherit<BinocularIntroObjects>()
     .field<&BinocularCameraScript::on>("on")
     .op<&BinocularCameraScript::BinocularCanvasOff>("BinocularCanvasOff");
}

// Both flags are static, so a value set earlier could otherwise carry over into this intro.
void BinocularCameraScript::Start() {
    AudioListener::pause = false;
    FPSInputController::firstFire = false;
}

void BinocularCameraScript::OnEnable() {
    // With the default true, the first enabling gives false and begins the intro, the second gives
    // true and ends it. A scene that stores false would swap the two.
    on = !on;
    if (on) introEnds();
    else introBegins();
}

void BinocularCameraScript::introBegins() {
    show(canvas, false, "canvas");
    show(player, false, "player");
    show(EnvSoundsGO1, false, "EnvSoundsGO1");
    show(EnvSoundsGO2, false, "EnvSoundsGO2", Need::Optional);
    show(firstTimeCheckerGO, false, "firstTimeCheckerGO", Need::Optional);
    show(AnimBGSound, true, "AnimBGSound");
}

// Undoes introBegins and also silences the typing sound, which introBegins does not switch on.
void BinocularCameraScript::introEnds() {
    show(canvas, true, "canvas");
    show(player, true, "player");
    show(EnvSoundsGO1, true, "EnvSoundsGO1");
    show(EnvSoundsGO2, true, "EnvSoundsGO2", Need::Optional);
    show(AnimBGSound, false, "AnimBGSound");
    show(typingSoundGO, false, "typingSoundGO");
    showGameplay();
    show(firstTimeCheckerGO, true, "firstTimeCheckerGO", Need::Optional);
    // Invoked by the name that describe registers, so the two strings must stay the same.
    invoke("BinocularCanvasOff", 0.0f);
    // Only the Camera component goes off; the object and this script stay active.
    if (auto* camera = getComponent<Camera>()) camera->setEnabled(false);
    else Log::error("BinocularCameraScript on \"" + gameObject().name() + "\": no Camera on its object to switch off");
}

void BinocularCameraScript::BinocularCanvasOff() { show(BinocularCanvas, false, "BinocularCanvas"); }

} // namespace vellorin
