// Seeded fractal value noise on the plane, for generated terrain heights and noise textures.
// Same seed and parameters, same values on every machine: it hashes integers, no global state.
#pragma once

#include <cstdint>

namespace vellorin {

struct NoiseParams {
    std::uint32_t seed = 1;
    float frequency = 4.0f;   // lattice cells across the unit square for the first octave
    int octaves = 4;          // 1 .. 12; each doubles the frequency and halves the weight
    float persistence = 0.5f; // weight of each octave relative to the one before
};

// Smooth noise in [0, 1] at (x, y), where the unit square is the area being filled.
float fractalNoise(float x, float y, const NoiseParams& params);

} // namespace vellorin
