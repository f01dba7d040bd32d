#include "engine/kit/FPSInputController.h"

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/kit/GunHanddle.h"
#include "engine/kit/KitRules.h"
#include "engine/kit/PlayerMotor.h"
#include "engine/kit/TouchArea.h"

namespace vellorin {

void FPSInputController::describe(Describe<FPSInputController>& d) {
    d.field<&FPSInputController::aimArea>("aimArea")
        .field<&FPSInputController::moveArea>("moveArea")
        .field<&FPSInputController::fireArea>("fireArea")
        .field<&FPSInputController::motor>("motor")
        .field<&FPSInputController::gunHanddle>("gunHanddle")
        .op<&FPSInputController::FirePressed>("FirePressed");
}

void FPSInputController::Start() {
    if (!motor) motor = Ref<PlayerMotor>(getComponent<PlayerMotor>());
    if (!gunHanddle) gunHanddle = Ref<GunHanddle>(getComponent<GunHanddle>());
    if (!fireArea) Log::warning("FPSInputController on \"" + gameObject().name() + "\": fireArea is not set");
}

void FPSInputController::Update() {
    if (motor) {
        // A finger's last move comes in the frame it lifts; that part of the drag turns the view too.
        if (aimArea && (aimArea->held() || aimArea->released())) motor->Look(aimArea->drag());
        // The desktop's held mouse and a controller's stick aim directly, without a finger on the aim area.
        if (const glm::vec2 aim = Input::of(world()).aimDelta(); aim != glm::vec2(0.0f)) motor->Look(aim);
        if (moveArea && moveArea->held()) motor->Move(moveArea->direction());
    }
    if (fireArea && fireArea->pressed()) FirePressed();
}

void FPSInputController::FirePressed() {
    if (gunHanddle) gunHanddle->Shoot();
    // Whether or not a bullet left, the press is the alarm; the game tells whoever else reacts to it.
    firstFire = true;
    if (const auto pressed = KitRules::current().firePressed) pressed(world());
}

} // namespace vellorin
