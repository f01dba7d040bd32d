// Value noise: random heights on an integer lattice, blended with a smooth step, summed over octaves.
#include "engine/render/Noise.h"

#include <algorithm>
#include <cmath>

namespace vellorin {
namespace {

// Hashes lattice corners into repeatable heights from 0 to 1, blends the four corners round a
// point, and sums several such layers at doubling frequency. The seed and coordinates are the only
// input, so calls may come in any order.
float lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

// The slope is zero at 0 and 1, so neighbouring cells meet without a crease.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float valueNoise(float x, float y, std::uint32_t seed) {
    // Floor, not truncation, keeps the offset in the cell positive: -0.3 lies in cell -1 at 0.7.
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

} // namespace

float fractalNoise(float x, float y, const NoiseParams& params) {
    const int octaves = std::clamp(params.octaves, 1, 12);
    float frequency = std::isfinite(params.frequency) ? params.frequency : 1.0f;
    const float persistence = std::isfinite(params.persistence) ? std::clamp(params.persistence, 0.0f, 1.0f) : 0.5f;
    float weight = 1.0f, total = 0.0f, sum = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave shifts the seed, so layers do not repeat one another's corner heights.
        sum += weight * valueNoise(x * frequency, y * frequency, params.seed + static_cast<std::uint32_t>(i) * 101u);
        total += weight;
        weight *= persistence;
        frequency *= 2.0f;
    }
    // Dividing by the summed weights keeps the result in 0 to 1: four octaves at persistence 0.5
    // weigh 1.875.
    return total > 0.0f ? sum / total : 0.0f;
}

} // namespace vellorin
