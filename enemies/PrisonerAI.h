// The prisoner of the last mission, in his cell until the lock is shot.
#pragma once

#include "engine/base/Component.h"

namespace vellorin {

class PrisonerAI : public Component {
public:
    static void describe(Describe<PrisonerAI>& d);

    // The prison lock has been shot; the mission controller and the prisoner poll it.
    static inline bool lockBroken = false;
};

} // namespace vellorin
