// A pause on one waypoint of a path: a mover that reaches the waypoint stands there this long, on the game
// clock, before heading for the next one. Waypoints without it are passed straight through.
#pragma once

#include "engine/base/Component.h"

namespace vellorin {

class WaypointWait : public Component {
public:
    static void describe(Describe<WaypointWait>& d);

    float seconds = 0.0f; // game-clock seconds to stand; 0 or more

    // The wait to apply: a negative or non-finite value is reported once and counts as no wait.
    float waitSeconds() const;

private:
    mutable bool reported_ = false;
};

} // namespace vellorin
