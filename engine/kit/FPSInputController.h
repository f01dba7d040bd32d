// The player's input controller: touch areas for aiming, moving and firing, turned into the player motor's
// look and move and the gun holder's shots, once per frame.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/kit/KitState.h"

namespace vellorin {

class GunHanddle;
class PlayerMotor;
class TouchArea;

class FPSInputController : public Component {
public:
    static void describe(Describe<FPSInputController>& d);

    // The first-shot flag: the player has pressed fire in this mission. Every enemy and world behaviour
    // that waits for the alert polls it.
    static inline bool& firstFire = KitState::current().firstFire;

    Ref<TouchArea> aimArea, moveArea, fireArea;
    Ref<PlayerMotor> motor;       // empty: the one on this object
    Ref<GunHanddle> gunHanddle;   // empty: the one on this object

    // What a press on the fire area does; also reachable by name.
    void FirePressed();

    void Start() override;
    void Update() override;
};

} // namespace vellorin
