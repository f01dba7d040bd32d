#include "engine/kit/FPSInputController.h"

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/kit/GunHanddle.h"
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
        if (moveArea && moveArea->held()) motor->Move(moveArea->direction());
    }
    if (fireArea && fireArea->pressed()) FirePressed();
}

void FPSInputController::FirePressed() {
    if (gunHanddle) gunHanddle->Shoot();
    // Whether or not a bullet left, the press is the alarm: enemies, the HUD and the scripted movers react.
    firstFire = true;
    if (GameObject* hud = world().find("ImpFunctions")) hud->sendMessage("FirstFireDone");
    startPathMover("ClimbingSlodier");
    startPathMover("MovingTank");
}

void FPSInputController::startPathMover(std::string_view objectName) {
    GameObject* object = world().find(objectName);
    if (!object) return;
    // Matched by registered name, so the mover and anything built on it (named "...PathMover") start.
    for (const auto& component : object->components()) {
        const std::string& type = component->type().name;
        if (!component->enabled() && type.ends_with(pathMoverType)) component->setEnabled(true);
    }
}

} // namespace vellorin
