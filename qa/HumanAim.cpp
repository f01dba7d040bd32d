#include "qa/HumanAim.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/base/Random.h"

namespace vellorin {
namespace {

constexpr float turn = 6.2831853f;

// A point on a circle of this radius in the plane of `right` and `up`, in a random direction.
glm::vec3 around(float radius, const glm::vec3& right, const glm::vec3& up, Random& random) {
    const float a = random.range(0.0f, turn);
    return (right * std::cos(a) + up * std::sin(a)) * radius;
}

} // namespace

void HumanAim::noticed(double now, Random& random) {
    reactedAt_ = now + random.range(settings.shortestReaction, settings.longestReaction);
    shotAt_ = reactedAt_;
}

void HumanAim::nextShot(double now, float distance, float speed, const glm::vec3& right, const glm::vec3& up,
                        Random& random) {
    float rest = settings.baseError + settings.errorPerMetre * distance + settings.errorPerSpeed * speed;
    if (random.value() < settings.slipChance) rest *= settings.slipFactor;
    // How far the error is from its mean: a settled aim is seldom exactly on its circle.
    rest *= random.range(0.2f, 1.4f);
    rest_ = around(rest, right, up, random);
    swing_ = around(settings.swing * std::max(1.0f, distance / 10.0f), right, up, random);
    shotAt_ = std::max(now, reactedAt_);
}

glm::vec3 HumanAim::offset(double now) const {
    if (now <= shotAt_) return swing_;
    const float t = std::clamp(static_cast<float>((now - shotAt_) / settings.settleTime), 0.0f, 1.0f);
    const float eased = 1.0f - (1.0f - t) * (1.0f - t); // quick at first, slow at the end
    return swing_ + (rest_ - swing_) * eased;
}

} // namespace vellorin
