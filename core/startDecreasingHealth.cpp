#include "core/startDecreasingHealth.h"

#include "core/SceneSwitches.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"

namespace vellorin {

void startDecreasingHealth::describe(Describe<startDecreasingHealth>& d) {
    d.field<&startDecreasingHealth::decreaser>("decreaser")
        .field<&startDecreasingHealth::timer>("timer")
        .op<&startDecreasingHealth::StartDec>("StartDec");
}

// Asked again every frame after the shot; the first call due wins and the object goes soon after.
void startDecreasingHealth::Update() {
    if (FPSInputController::firstFire) invoke("StartDec", timer);
}

void startDecreasingHealth::StartDec() {
    // The calls asked for on the frames after the shot are spent with this one: the decreaser is switched
    // on once, so whoever switches it off later (the controller, once no enemy is left) keeps it off.
    cancelInvoke("StartDec");
    setEnabled(false);
    showObject(decreaser, true);
    gameObject().destroy(2.0f);
}

} // namespace vellorin
