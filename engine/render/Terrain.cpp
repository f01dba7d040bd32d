// Height grid checks, noise generation, mesh building and height sampling matching the mesh's triangles.
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Noise.h"
#include "engine/render/Primitives.h"

namespace vellorin {
namespace {

// Builds a square grid of 0..1 samples from the given heights or from noise, and turns it into the
// mesh the object shows. Awake() runs rebuild() once; after later changes to the fields it must be
// called again, as grid and mesh do not follow by themselves. The world-space lookups read the
// stored grid_ and side_ but take size and position as they are at the call, so a size changed
// without a rebuild makes them disagree with the mesh.
void report(const Terrain& t, const std::string& problem) {
    Log::error("Terrain on \"" + t.gameObject().name() + "\": " + problem);
}

} // namespace

void Terrain::describe(Describe<Terrain>& d) {
    d.field<&Terrain::size>("size")
     .field<&Terrain::resolution>("resolution")
     .field<&Terrain::heights>("heights")
     .field<&Terrain::seed>("seed")
     .field<&Terrain::noiseFrequency>("noiseFrequency")
     .field<&Terrain::noiseOctaves>("noiseOctaves")
     .field<&Terrain::noisePersistence>("noisePersistence");
}

void Terrain::Awake() { rebuild(); }

void Terrain::rebuild() {
    // Width and length are divisors in the lookups, so 0 is refused for them; y only multiplies,
    // and 0 there just gives flat ground.
    for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(size[axis]) || size[axis] < 0.0f || (axis != 1 && size[axis] == 0.0f)) {
            report(*this, "size " + std::string(1, "xyz"[axis]) + " must be above 0 (y may be 0); using 1");
            size[axis] = 1.0f;
        }
    if (resolution < 2 || resolution > maxResolution) {
        report(*this, "resolution " + std::to_string(resolution) + " must be 2 .. " + std::to_string(maxResolution));
        resolution = std::clamp(resolution, 2, maxResolution);
    }
    // side_ keeps the resolution grid_ was built with, so lookups stay inside the grid if the
    // field changes before the next rebuild.
    side_ = resolution;
    const std::size_t count = static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_);
    if (!heights.empty() && heights.size() != count) {
        report(*this, "heights has " + std::to_string(heights.size()) + " values but resolution " +
                          std::to_string(side_) + " needs " + std::to_string(count) + "; the ground is flat");
        grid_.assign(count, 0.0f);
    } else if (!heights.empty()) {
        grid_ = heights;
        if (std::any_of(grid_.begin(), grid_.end(), [](float h) { return !std::isfinite(h) || h < 0.0f || h > 1.0f; }))
            report(*this, "heights must lie in 0 .. 1; values outside are clamped");
        // Works on the copy, leaving the heights field as given: 1.4 becomes 1, while NaN and
        // infinities become 0.
        for (float& h : grid_) h = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
    } else {
        const NoiseParams noise{static_cast<std::uint32_t>(seed), noiseFrequency, noiseOctaves, noisePersistence};
        grid_.resize(count);
        // Dividing by the last index puts the edge samples exactly on 0 and 1: with 65 samples,
        // column 32 lands on 0.5.
        const float last = static_cast<float>(side_ - 1);
        for (int row = 0; row < side_; ++row)
            for (int col = 0; col < side_; ++col)
                grid_[static_cast<std::size_t>(row * side_ + col)] =
                    fractalNoise(static_cast<float>(col) / last, static_cast<float>(row) / last, noise);
    }
    std::vector<float> local(grid_.size());
    // Only the mesh gets scaled heights; grid_ stays in 0..1 and sampleHeight applies size.y
    // itself.
    std::transform(grid_.begin(), grid_.end(), local.begin(), [this](float h) { return h * size.y; });
    Mesh built = makeHeightGrid(local, side_, side_, size.x, size.z);
    built.name = "terrain:" + gameObject().name();
    // A fresh mesh replaces the old one instead of changing it, so anyone still holding the
    // earlier pointer keeps intact data.
    mesh_ = std::make_shared<const Mesh>(std::move(built));
    MeshFilter* filter = getComponent<MeshFilter>();
    if (!filter) filter = &gameObject().addComponent<MeshFilter>();
    filter->mesh = mesh_;
}

float Terrain::heightSample(int column, int row) const {
    // Must come before the clamps: with side_ at 0 their upper bound would be -1, below the lower
    // one, which std::clamp does not allow.
    if (grid_.empty()) return 0.0f;
    column = std::clamp(column, 0, side_ - 1);
    row = std::clamp(row, 0, side_ - 1);
    return grid_[static_cast<std::size_t>(row * side_ + column)];
}

glm::ivec4 Terrain::samplesUnder(const glm::vec2& from, const glm::vec2& to) const {
    if (side_ < 2) return {0, 0, 0, 0};
    const glm::vec3 origin = transform().position();
    const float cells = static_cast<float>(side_ - 1);
    const glm::vec2 a = glm::clamp((from - glm::vec2(origin.x, origin.z)) / glm::vec2(size.x, size.z) * cells, 0.0f, cells);
    const glm::vec2 b = glm::clamp((to - glm::vec2(origin.x, origin.z)) / glm::vec2(size.x, size.z) * cells, 0.0f, cells);
    // The corners may come in either order. With 65 samples over 200 units from the origin a cell
    // is 3.125 wide, so x from 10 to 20 maps to 3.2 .. 6.4 and gives columns 3 to 7. The limits
    // keep at least one cell: beyond the far edge the result is 63 to 64.
    const glm::ivec2 first = glm::min(glm::ivec2(glm::floor(glm::min(a, b))), glm::ivec2(side_ - 2));
    const glm::ivec2 last = glm::max(glm::ivec2(glm::ceil(glm::max(a, b))), first + 1);
    return {first.x, first.y, last.x, last.y};
}

float Terrain::sampleHeight(float x, float z) const {
    const glm::vec3 origin = transform().position();
    // Non-finite coordinates have to leave here, since converting NaN to int below would be
    // undefined.
    if (grid_.empty() || !std::isfinite(x) || !std::isfinite(z)) return origin.y;
    const float cells = static_cast<float>(side_ - 1);
    const float gx = std::clamp((x - origin.x) / size.x * cells, 0.0f, cells);
    const float gz = std::clamp((z - origin.z) / size.z * cells, 0.0f, cells);
    // On the far edge gx is 64 for 65 samples; holding c at 63 makes fx 1, so the edge sample gets
    // full weight and c + 1 stays on the grid.
    const int c = std::min(static_cast<int>(gx), side_ - 2), r = std::min(static_cast<int>(gz), side_ - 2);
    const float fx = gx - static_cast<float>(c), fz = gz - static_cast<float>(r);
    // For h00 = 0, h10 = 0.2, h01 = 0.4, h11 = 1, fx = 0.25 and fz = 0.75, the upper triangle
    // gives 0.75 * 0.4 + 0.25 * 0.6 = 0.45. Blending all four corners would give 0.425, off the
    // drawn surface. On the diagonal both formulas agree.
    const float h00 = heightSample(c, r), h10 = heightSample(c + 1, r);
    const float h01 = heightSample(c, r + 1), h11 = heightSample(c + 1, r + 1);
    // The same split as the mesh: triangles (00, 01, 11) above the diagonal and (00, 11, 10) below.
    const float h = fz >= fx ? h00 + fz * (h01 - h00) + fx * (h11 - h01) : h00 + fx * (h10 - h00) + fz * (h11 - h10);
    return origin.y + h * size.y;
}

} // namespace vellorin
