// The bullet camera's look-at, straight or by spherical interpolation.
#include "sniper/smoothlookAtCS.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/World.h"
#include "engine/kit/KitSpawn.h"

namespace vellorin {

void smoothlookAtCS::describe(Describe<smoothlookAtCS>& d) {
    d.field<&smoothlookAtCS::target>("target")
     .field<&smoothlookAtCS::damping>("damping")
     .field<&smoothlookAtCS::smooth>("smooth")
     .op<&smoothlookAtCS::targetDestroy>("targetDestroy");
}

void smoothlookAtCS::Start() { invoke("targetDestroy", targetSeconds); }

void smoothlookAtCS::LateUpdate() {
    if (target) {
        if (!smooth) {
            transform().lookAt(target->transform().position());
            return;
        }
        turnTowards(target->transform().position(), world().time().deltaTime * damping);
    } else if (watched_) {
        // Real time is used because the kill plays in slow motion: at time scale 0.07, scaled time
        // would make this turn about fourteen times slower. A frame of 0.02 s gives a share of
        // 0.02 × 3 = 0.06.
        turnTowards(*watched_, world().time().unscaledDeltaTime * watchTurnRate);
    }
}

void smoothlookAtCS::turnTowards(const glm::vec3& point, float share) {
    const glm::vec3 toPoint = point - transform().position();
    const float length = glm::length(toPoint);
    if (!std::isfinite(length) || length <= 0.0f) return; // on top of it: no way to face
    if (!std::isfinite(share)) return;
    const glm::quat facing = lookRotation(toPoint / length);
    // The clamp matters after a long frame: 0.5 s × 3 asks for 1.5 of the way, which slerp would
    // carry past the point. Cut to 1, the turn ends exactly on it.
    transform().setRotation(glm::slerp(transform().rotation(), facing, std::clamp(share, 0.0f, 1.0f)));
}

} // namespace vellorin
