// The prisoner of the last mission, in his cell until the lock is shot. His behaviour is not built yet; the
// flag is, because the lock hit and the mission controller already meet through it.
#pragma once

namespace vellorin {

class PrisonerAI {
public:
    // The prison lock has been shot; the mission controller and the prisoner poll it.
    static inline bool lockBroken = false;
};

} // namespace vellorin
