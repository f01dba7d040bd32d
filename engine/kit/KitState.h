// What the weapon kit's components share across the process: the rifle in use, its scope view and the
// first-shot flag. Each keeps its spelled name (`Gun::instance`, `FPSInputController::firstFire`) as a
// reference into it; the game resets it with its own mission state.
#pragma once

#include "engine/base/Ref.h"

namespace vellorin {

class Gun;

struct KitState {
    Ref<Gun> gun;             // the gun that started last
    bool gunIsZoomed = false; // the scope view is being drawn
    bool firstFire = false;   // the player has pressed fire in this mission

    static KitState& current();
};

} // namespace vellorin
