// The tutorial's clock, its four steps run from the GUI pass, and freezing and releasing the game.
#include "frontend/GamePlayHelp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ControlSettings.h"
#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/kit/FPSInputController.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/GUI.h"

namespace vellorin {
namespace {

// Each step's window on the help clock, and where its completion sets the clock: one second before the next.
struct Window {
    // Seconds on myTimer, both ends excluded.
    float opens, closes;
};
// The windows do not overlap, so at most one step can be open at a time.
constexpr Window sideMoveWindow{2.0f, 4.0f}, zoomWindow{6.0f, 8.0f}, aimWindow{10.0f, 12.0f},
    fireWindow{14.0f, 16.0f};
// Finishing the side move sets the clock to 5, so the zoom step opens once it has passed 6: about
// a second of play between steps.
constexpr float afterSideMove = 5.0f, afterZoom = 9.0f, afterAim = 13.0f;

// Hands are a little narrower than they are high.
constexpr float handAspect = 0.85f;

// What each step asks for, in a few words: the desktop's keys and mouse, a controller, a touch screen.
std::string stepText(GamePlayHelp::Step step, const ControlSettings& keys) {
    // Looks up the current binding, so the words follow keys changed on the controls screen.
    const auto key = [&keys](ControlAction action) { return keyLabel(keys.key(action)); };
    switch (step) {
    case GamePlayHelp::Step::SideMove:
        return "MOVE: hold " + key(ControlAction::MoveLeft) + " or " + key(ControlAction::MoveRight) +
               " (D-pad), or touch an arrow";
    case GamePlayHelp::Step::Zoom:
        return "SCOPE: right button, wheel or " + key(ControlAction::Scope) + " (left trigger), or slide the zoom";
    case GamePlayHelp::Step::Aim: return "AIM: move the mouse (right stick), or drag across the view";
    case GamePlayHelp::Step::Fire:
        return "FIRE: left button or " + key(ControlAction::Fire) + " (right trigger), or touch the fire button";
    case GamePlayHelp::Step::None: break;
    }
    return {};
}

// For the side move, 2.0 is still outside, 2.01 is inside and 4.0 is outside again.
bool inside(float t, Window w) { return t > w.opens && t < w.closes; }

} // namespace

void GamePlayHelp::describe(Describe<GamePlayHelp>& d) {
    // Start looks up this same object to find the controls it switches off.
    d.needsObjectNamed(objects::Player);
    d.field<&GamePlayHelp::actionCamera>("actionCamera")
        .field<&GamePlayHelp::helpHandLeftRight>("helpHandLeftRight")
        .field<&GamePlayHelp::helpHandLeftLeft>("helpHandLeftLeft")
        .field<&GamePlayHelp::helpHandZoom>("helpHandZoom")
        .field<&GamePlayHelp::helpHandAim>("helpHandAim")
        .field<&GamePlayHelp::helpHandFire>("helpHandFire")
        .field<&GamePlayHelp::fireBtnTexture>("fireBtnTexture")
        .field<&GamePlayHelp::helpBG>("helpBG")
        .op<&GamePlayHelp::gameStop>("gameStop")
        .op<&GamePlayHelp::gameResume>("gameResume");
}

float GamePlayHelp::W() const { return static_cast<float>(world().screen().width); }
float GamePlayHelp::H() const { return static_cast<float>(world().screen().height); }

void GamePlayHelp::Awake() {
    // Top left corners for drawing, measured from the top of the screen; the touch rectangles in
    // Start are measured from the bottom.
    LeftRightHandRight = {0.86f * W(), 0.485f * H()};
    LeftRightHandLeft = {0.09f * W(), 0.485f * H()};
    zoomHand = {0.015f * W(), 0.72f * H()};
    aimHand = {0.33f * W(), 0.4f * H()};
    fireHand = {0.81f * W(), 0.77f * H()};
}

void GamePlayHelp::Start() {
    // Remembered so that gameResume does not switch on a camera that was off when the scene began.
    activeActionCameraAtEnd = actionCamera && actionCamera->activeSelf();
    const float w = W(), h = H();
    // Touch areas in screen pixels, origin bottom left. At 1600 by 900 fireRect starts 45 above
    // the bottom and is 200 high, which is 655 to 855 from the top, where the fire hand (693) is
    // drawn.
    rightRect = Rect(0.92f * w, 0.42f * h, 0.065f * w, 0.07f * w);
    leftRect = Rect(0.085f * w, 0.42f * h, 0.065f * w, 0.07f * w);
    zoomRect = Rect(0.0f, 0.2f * h, 0.07f * w, 0.6f * h);
    AimRect = Rect(0.15f * w, 0.0f, w / 1.5f, h);
    // The division is between integers: a width of 1366 gives 170, not 170.75.
    const auto fireSide = static_cast<float>(world().screen().width / 8); // whole pixels
    fireRect = Rect(0.85f * w, 0.05f * h, fireSide, fireSide);
    leftRightDone = zoomDone = aimDone = fireDone = false;

    Sniper = Ref<GameObject>(world().find(objects::Player));
    if (Sniper) controlsScript = Ref<FPSInputController>(Sniper->getComponent<FPSInputController>());
    if (!controlsScript)
        Log::error("GamePlayHelp on \"" + gameObject().name() +
                   "\": no active \"Player\" with an FPSInputController; controlsScript is empty, the controls "
                   "stay on during the steps");
}

// The time scale of 0 during a step stops this clock too, so a step that opened at 2.01 waits
// there until the player has done it.
void GamePlayHelp::Update() { myTimer += world().time().deltaTime; }

// Each step also needs all earlier ones done, so the order holds whatever the clock says.
GamePlayHelp::Step GamePlayHelp::openStep() const {
    if (inside(myTimer, sideMoveWindow) && !leftRightDone) return Step::SideMove;
    if (inside(myTimer, zoomWindow) && leftRightDone && !zoomDone) return Step::Zoom;
    if (inside(myTimer, aimWindow) && leftRightDone && zoomDone && !aimDone) return Step::Aim;
    if (inside(myTimer, fireWindow) && leftRightDone && zoomDone && aimDone && !fireDone) return Step::Fire;
    return Step::None;
}

void GamePlayHelp::OnGUI() {
    // Read once, because a handler that completes its step changes the clock and the flags this is
    // worked out from.
    const Step step = openStep();
    if (step != Step::None && !GameController::isPause) drawStepText(step);
    switch (step) {
    case Step::SideMove: ForLeftRightClicks(); break;
    case Step::Zoom: ForZoomPointer(); break;
    case Step::Aim: ForAimPurpose(); break;
    case Step::Fire: ForFirePointer(); break;
    case Step::None: break;
    }
}

// ---- Freezing ----

void GamePlayHelp::gameStop() {
    // An open step repeats this at every GUI pass, so the freeze holds even if something else
    // restarts the clock. The drawing below needs to be inside a GUI pass as well.
    if (actionCamera && actionCamera->activeSelf()) actionCamera->setActive(false);
    world().time().timeScale = 0.0f;
    if (controlsScript) controlsScript->setEnabled(false);
    if (!GameController::isPause && fireBtnTexture)
        GUI::DrawTexture(Rect(0.865f * W(), 0.79f * H(), 0.1f * W(), 0.1f * W()), fireBtnTexture);
}

void GamePlayHelp::gameResume() {
    // Undoes both freeze and gameStop. The time scale returns to 1, not to whatever it was before
    // the stop.
    if (activeActionCameraAtEnd && actionCamera) actionCamera->setActive(true);
    AudioListener::pause = false;
    world().time().timeScale = 1.0f;
    if (controlsScript) controlsScript->setEnabled(true);
    showObject(helpBG, false);
}

void GamePlayHelp::freeze() {
    // Sound is paused only here; gameStop called as an operation leaves it running.
    AudioListener::pause = true;
    gameStop();
}

// ---- The steps ----

void GamePlayHelp::ForLeftRightClicks() {
    freeze();
    showObject(helpBG, true);
    if (!GameController::isPause) {
        if (alterTexture) drawHand(helpHandLeftRight, LeftRightHandRight, 0.12f * W());
        else drawHand(helpHandLeftLeft, LeftRightHandLeft, 0.12f * W());
    }
    if (evenSecond()) alterTexture = !alterTexture;
    const Input& input = Input::of(world());
    // Held counts as well as a fresh press, so a player already holding a move key when the step
    // opens completes it at once.
    const bool keyed = actionState(input, ControlAction::MoveLeft).held || actionState(input, ControlAction::MoveRight).held;
    if (touched(rightRect) || touched(leftRect) || keyed) {
        // Moving the clock on and setting the flag together close this step and let the next one
        // open; gameResume must follow, or the clock would stay stopped.
        myTimer = afterSideMove;
        leftRightDone = true;
        gameResume();
    }
}

void GamePlayHelp::ForZoomPointer() {
    freeze();
    showObject(helpBG, true);
    if (!zoomDone && !GameController::isPause) drawHand(helpHandZoom, zoomHand, 0.12f * W());
    AnimateZoomHand();
    const Input& input = Input::of(world());
    // Any one of the scope key, a zoom key or a wheel movement is enough, besides a touch on the
    // slider.
    const bool zoomed = actionState(input, ControlAction::Scope).pressed || actionState(input, ControlAction::ZoomIn).pressed ||
                        actionState(input, ControlAction::ZoomOut).pressed || input.GetAxis("Mouse ScrollWheel") != 0.0f;
    if (touched(zoomRect) || zoomed) {
        myTimer = afterZoom;
        zoomDone = true;
        gameResume();
    }
}

void GamePlayHelp::ForAimPurpose() {
    showObject(helpBG, true);
    freeze();
    if (!aimDone && !GameController::isPause) drawHand(helpHandAim, aimHand, 0.12f * W());
    AnimateAimHand();
    // The smallest aim movement completes the step, wherever the pointer is.
    if (touched(AimRect) || Input::of(world()).aimDelta() != glm::vec2(0.0f)) {
        myTimer = afterAim;
        aimDone = true;
        gameResume();
    }
}

// No dimming here: the player should see the button the hand blinks over.
void GamePlayHelp::ForFirePointer() {
    freeze();
    // Shown for one second and hidden for the next, by evenSecond.
    if (!fireDone && !GameController::isPause && evenSecond()) drawHand(helpHandFire, fireHand, 0.135f * W());
    if (touched(fireRect) || actionState(Input::of(world()), ControlAction::Fire).pressed) {
        // The clock is not moved on as in the other steps: with this flag set openStep has nothing
        // left to open.
        fireDone = true;
        // FirstTimeChecker tests only that this key exists, so writing it is what ends the help
        // for later missions, whatever the value.
        if (world().hasPrefs()) world().prefs().setString(prefkeys::FirstTime, prefkeys::False);
        else Log::error("GamePlayHelp on \"" + gameObject().name() + "\": no saved preferences; FirstTime unwritten");
        gameResume();
    }
}

// The zoom hand runs up and down along the slider, the aim hand to and fro across the aiming area.
void GamePlayHelp::AnimateZoomHand() {
    // A fixed share of the height per GUI pass, since game time stands still during the step. GUI
    // y grows downwards, so going up subtracts. The hand turns on the pass after it has crossed
    // 0.2 or 0.72 of the height.
    zoomHand.y += (goUp ? -0.01f : 0.01f) * H();
    if (zoomHand.y < 0.2f * H()) goUp = false;
    if (zoomHand.y > 0.72f * H()) goUp = true;
}

void GamePlayHelp::AnimateAimHand() {
    // Moves 0.02 of the width per pass and turns beyond 0.2 and 0.65, which keeps the hand within
    // AimRect's span of 0.15 to about 0.82.
    aimHand.x += (goRight ? 0.02f : -0.02f) * W();
    if (aimHand.x < 0.2f * W()) goRight = true;
    if (aimHand.x > 0.65f * W()) goRight = false;
}

// ---- Helpers ----

// The step's words across the top of the view, below the HUD, with a shadow so they read over the sky or the
// ground; the last line points to the full list.
void GamePlayHelp::drawStepText(Step step) const {
    const ControlSettings keys = world().hasPrefs() ? ControlSettings::load(world().prefs()) : ControlSettings();
    // A copy, so the changes below do not reach the skin that other GUI code draws with.
    GUIStyle style = GUI::currentSkin().label;
    style.alignment = TextAnchor::MiddleCenter;
    style.wordWrap = true;
    const auto say = [&style](const Rect& at, const std::string& text, int size, glm::vec4 colour) {
        style.fontSize = size;
        // The dark copy goes first, 2 pixels right and down, so the coloured text lies over it.
        style.normal.textColor = {0.0f, 0.0f, 0.0f, 0.85f};
        GUI::Label(Rect(at.x + 2.0f, at.y + 2.0f, at.width, at.height), text, style);
        style.normal.textColor = colour;
        GUI::Label(at, text, style);
    };
    // The size follows the height but stops at a readable minimum: 1080 gives 36, while 400 would
    // give 13 and is raised to 16.
    say(Rect(0.1f * W(), 0.16f * H(), 0.8f * W(), 0.07f * H()), stepText(step, keys), std::max(16, static_cast<int>(0.034f * H())),
        {1.0f, 0.92f, 0.6f, 1.0f});
    say(Rect(0.1f * W(), 0.23f * H(), 0.8f * W(), 0.05f * H()), "All the controls: Pause, then Controls",
        std::max(12, static_cast<int>(0.024f * H())), {0.92f, 0.92f, 0.92f, 1.0f});
}

bool GamePlayHelp::touched(const Rect& target) const {
    // Every finger is checked, so one resting elsewhere does not block the step.
    for (const Touch& touch : Input::of(world()).touches())
        if (target.Contains(touch.position)) return true;
    return false;
}

// Blinking runs on real time, which goes on while the steps hold the game clock at 0.
bool GamePlayHelp::evenSecond() const {
    // 4.7 seconds floors to 4 and is even; 5.2 floors to 5 and is not.
    return static_cast<long long>(std::floor(world().time().realtimeSinceStartup)) % 2 == 0;
}

void GamePlayHelp::drawHand(const TextureRef& hand, glm::vec2 at, float size) const {
    // The size is the height: 192 high gives about 163 wide. A hand without a texture is skipped.
    if (hand) GUI::DrawTexture(Rect(at.x, at.y, size * handAspect, size), hand);
}

} // namespace vellorin
