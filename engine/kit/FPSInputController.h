// The player's input controller: touch areas for aiming, moving and firing, turned into the player motor's
// look and move and the gun holder's shots, once per frame.
#pragma once

#include "engine/base/Component.h"

namespace vellorin {

class FPSInputController : public Component {
public:
    static void describe(Describe<FPSInputController>& d);

    // The first-shot flag: the player has pressed fire in this mission. Every enemy and world behaviour
    // that waits for the alert polls it.
    static inline bool firstFire = false;
};

} // namespace vellorin
