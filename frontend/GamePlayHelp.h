// The first-play tutorial of a mission: four steps (side move, zoom slider, aiming, fire) that each freeze the
// game, draw an animated hand over one control and wait for the player to touch it. A step opens at a fixed
// time of its own clock, which stands still while a step waits; each completed step sets the clock one second
// short of the next one. After the fire step "FirstTime" is stored as "False" and the help is over.
//
// Touch targets are in screen pixels as touches report them (origin bottom left); the hands and the fire
// button are drawn in GUI pixels (origin top left). Each step also says in a few words what to do, and the
// desktop's keys, mouse and controllers complete it as a touch on its target would.
#pragma once

#include <glm/vec2.hpp>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextureRef.h"

namespace vellorin {

class FPSInputController;

class GamePlayHelp : public Component {
public:
    static void describe(Describe<GamePlayHelp>& d);

    float myTimer = 0.0f; // help clock, game seconds
    bool leftRightDone = false, zoomDone = false, aimDone = false, fireDone = false;

    Ref<GameObject> actionCamera; // the bullet camera
    bool activeActionCameraAtEnd = false;

    // Where the hands are drawn, GUI pixels; placed for the screen when the help is created.
    glm::vec2 LeftRightHandRight{0.0f}, LeftRightHandLeft{0.0f}, zoomHand{0.0f}, aimHand{0.0f}, fireHand{0.0f};
    TextureRef helpHandLeftRight, helpHandLeftLeft, helpHandZoom, helpHandAim, helpHandFire;
    TextureRef fireBtnTexture; // the fire button, drawn while a step waits
    bool alterTexture = false;
    bool goUp = true, goRight = true;

    Rect rightRect, leftRect, zoomRect, AimRect, fireRect; // touch targets
    Ref<GameObject> helpBG;                                // dims the game during the steps
    Ref<GameObject> Sniper;                                // "Player"
    Ref<FPSInputController> controlsScript;                // disabled while a step waits

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // The step whose window is open and that is not done yet; at most one is, since each completion sets the
    // clock a second before the next window.
    enum class Step { None, SideMove, Zoom, Aim, Fire };
    Step openStep() const;

    void gameStop();
    void gameResume();
    void ForLeftRightClicks();
    void ForZoomPointer();
    void ForAimPurpose();
    void ForFirePointer();
    void AnimateZoomHand();
    void AnimateAimHand();

private:
    float W() const;
    float H() const;
    bool touched(const Rect& target) const;
    bool evenSecond() const;
    void drawStepText(Step step) const;
    void drawHand(const TextureRef& hand, glm::vec2 at, float size) const;
    void freeze();
};

} // namespace vellorin
