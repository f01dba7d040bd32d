// The stand time of one waypoint, checked where it is used.
#include "engine/kit/WaypointWait.h"

#include <cmath>
#include <string>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"

namespace vellorin {

void WaypointWait::describe(Describe<WaypointWait>& d) { d.field<&WaypointWait::seconds>("seconds"); }

float WaypointWait::waitSeconds() const {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    if (!reported_)
        Log::error("WaypointWait on \"" + gameObject().name() + "\": field \"seconds\": " + std::to_string(seconds) +
                   " is not a wait; the waypoint is passed without one");
    reported_ = true;
    return 0.0f;
}

} // namespace vellorin
