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
    if (!target) return;
    const glm::vec3 toTarget = target->transform().position() - transform().position();
    const float length = glm::length(toTarget);
    if (!std::isfinite(length) || length <= 0.0f) return; // on top of it: no way to face
    if (!smooth) {
        transform().lookAt(target->transform().position());
        return;
    }
    const float share = std::clamp(world().time().deltaTime * damping, 0.0f, 1.0f);
    if (!std::isfinite(share)) return;
    transform().setRotation(glm::slerp(transform().rotation(), lookRotation(toTarget / length), share));
}

} // namespace vellorin
