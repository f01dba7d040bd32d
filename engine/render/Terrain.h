// Ground made from a square grid of heights, shown through its object's MeshFilter (added when missing)
// and MeshRenderer. The grid spans size.x by size.z from the object's position along +X and +Z; a height
// sample of 0..1 is scaled by size.y. Heights come from the scene (`heights`, row by row along +Z,
// `resolution` squared values) or, when that list is empty, from seeded fractal noise. Terrains are
// placed by position only: a rotated or scaled terrain object would draw where sampleHeight does not look.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"
#include "engine/render/Mesh.h"

namespace vellorin {

class Terrain : public Component {
public:
    static constexpr int maxResolution = 1025;

    static void describe(Describe<Terrain>& d);

    glm::vec3 size{200.0f, 20.0f, 200.0f}; // world units: width (x), height scale (y), length (z)
    int resolution = 65;                    // samples along each side, 2 .. maxResolution
    std::vector<float> heights;             // 0..1 each; empty: generated from the noise settings
    int seed = 1;
    float noiseFrequency = 3.0f;            // hills across the terrain in the first octave
    int noiseOctaves = 4;
    float noisePersistence = 0.5f;

    // Rebuilds the grid and mesh from the fields; bad values are reported and replaced.
    void rebuild();
    // World height of the ground under world point (x, z); the edge height outside the grid.
    float sampleHeight(float x, float z) const;
    // The grid samples at the corners of the cells the world rectangle `from` .. `to` (x, z) touches: first
    // column, first row, last column, last row (the grid's edge cells outside it).
    glm::ivec4 samplesUnder(const glm::vec2& from, const glm::vec2& to) const;
    // The 0..1 sample at grid column (x) and row (z), clamped onto the grid.
    float heightSample(int column, int row) const;
    int samplesPerSide() const { return side_; }
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

    void Awake() override;

private:
    int side_ = 0;
    std::vector<float> grid_; // side_ * side_ samples, 0..1
    std::shared_ptr<const Mesh> mesh_;
};

} // namespace vellorin
