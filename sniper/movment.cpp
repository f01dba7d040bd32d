// Side moves: touch zones read on each GUI pass, the rig moved toward its spot each frame.
#include "sniper/movment.h"

#include <glm/geometric.hpp>

#include "core/ControlSettings.h"
#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/kit/Gun.h"

namespace vellorin {
namespace {

// Closer than this counts as standing on the spot (a parent's transform may leave a rounding error).
constexpr float arrivalDistance = 1e-4f;

bool at(const glm::vec3& position, const Ref<GameObject>& spot) {
    return spot && glm::distance(position, spot->transform().position()) < arrivalDistance;
}

// A finger lifted in this frame no longer rests on the zone.
bool resting(const Touch& touch) { return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled; }

} // namespace

void movment::describe(Describe<movment>& d) {
    d.needsObjectNamed(objects::PlayerMovementSound, NeededName::When::Later);
    d.field<&movment::moveRight>("moveRight")
        .field<&movment::moveLeft>("moveLeft")
        .field<&movment::moveToCenter>("moveToCenter")
        .field<&movment::Ltarget>("Ltarget")
        .field<&movment::Rtarget>("Rtarget")
        .field<&movment::Ctarget>("Ctarget")
        .field<&movment::leftArrow>("leftArrow")
        .field<&movment::RightArrow>("RightArrow")
        .field<&movment::leftGlow>("leftGlow")
        .field<&movment::RightGlow>("RightGlow");
}

void movment::report(unsigned flag, const char* message) {
    if (!reported_.first(flag)) return;
    Log::error("movment on \"" + gameObject().name() + "\": " + message);
}

void movment::Start() {
    moveRight = moveLeft = false;
    const auto w = static_cast<float>(world().screen().width);
    const auto h = static_cast<float>(world().screen().height);
    rightRect = Rect(0.92f * w, 0.42f * h, 0.065f * w, 0.07f * w);
    leftRect = Rect(0.085f * w, 0.42f * h, 0.065f * w, 0.07f * w);
}

// A move lasts exactly as long as a finger rests on a zone. Through the scope nothing moves, not even a move
// that began before the scope came up.
void movment::OnGUI() {
    moveRight = moveLeft = false;
    if (Gun::gunIsZoomed) return;
    readTouches();
}

void movment::readTouches() {
    const Input& input = Input::of(world());
    // A held key or controller button stands for a finger on its zone.
    if (actionState(input, ControlAction::MoveRight).held) moveRight = true, moveLeft = false, showArrows();
    if (actionState(input, ControlAction::MoveLeft).held) moveLeft = true, moveRight = false, showArrows();
    const auto& touches = input.touches();
    for (const Touch& touch : touches) {
        if (!resting(touch) || !rightRect.Contains(touch.position)) continue;
        moveRight = true;
        moveLeft = false;
        showArrows();
    }
    for (const Touch& touch : touches) {
        if (!resting(touch) || !leftRect.Contains(touch.position)) continue;
        moveLeft = true;
        moveRight = false;
        showArrows();
    }
}

void movment::showArrows() {
    for (const Ref<GameObject>& arrow : {leftArrow, RightArrow, leftGlow, RightGlow}) showObject(arrow, true);
}

void movment::Update() {
    const float step = speed * world().time().deltaTime;
    if (moveLeft) travel(Ltarget, step, NoLeft, "Ltarget is not set; the player cannot move left");
    if (moveRight) travel(Rtarget, step, NoRight, "Rtarget is not set; the player cannot move right");
    if (moveToCenter) travel(Ctarget, step, NoCentre, "Ctarget is not set; the player cannot move to the centre");
    if (!moveLeft && !moveRight) setMoveSound(false);

    const glm::vec3 here = transform().position();
    if (at(here, Rtarget)) {
        moveRight = false;
        showObject(RightArrow, false);
        showObject(RightGlow, false);
    }
    if (at(here, Ltarget)) {
        moveLeft = false;
        showObject(leftArrow, false);
        showObject(leftGlow, false);
    }
    if (at(here, Ctarget)) moveToCenter = false;
}

// Moves the rig toward the spot by at most `step`, with the move's sound.
void movment::travel(const Ref<GameObject>& target, float step, unsigned flag, const char* missing) {
    if (!target) {
        report(flag, missing);
        return;
    }
    const glm::vec3 from = transform().position();
    const glm::vec3 to = target->transform().position();
    const glm::vec3 way = to - from;
    const float distance = glm::length(way);
    transform().setPosition(distance <= step ? to : from + way * (step / distance));
    setMoveSound(true);
}

void movment::setMoveSound(bool on) {
    const bool audible = on && world().hasPrefs() && soundOn(world().prefs());
    if (on && !audible) return;
    setAudioEnabled(world().find(objects::PlayerMovementSound), on);
}

} // namespace vellorin
