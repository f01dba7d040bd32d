// The one seeded random generator every component draws from, so a run with the same seed and inputs
// repeats exactly. Whole numbers: lo <= x < hi. Reals: lo <= x <= hi.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace vellorin {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    int range(int lo, int hi);
    float range(float lo, float hi);
    float value() { return range(0.0f, 1.0f); }
    glm::vec3 insideUnitSphere();

    std::uint64_t next();

private:
    std::uint64_t state_[4]{};
};

} // namespace vellorin
