#include "engine/kit/SightHole.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Texture2D.h"

namespace vellorin {

std::optional<float> SightHole::radiusShare(const Texture2D& picture) {
    const glm::vec2 size(static_cast<float>(picture.width()), static_cast<float>(picture.height()));
    const glm::vec2 middle = size * 0.5f;
    float farthest = -1.0f; // a share of the square's side
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.getPixel(x, y).a == 255) continue;
            // The texel's farthest corner from the middle, pushed out by what a filtered read may reach.
            const glm::vec2 texel(static_cast<float>(x), static_cast<float>(y));
            const glm::vec2 corner = glm::max(glm::abs(texel - middle), glm::abs(texel + 1.0f - middle));
            farthest = std::max(farthest, glm::length((corner + filterReach) / size));
        }
    if (farthest < 0.0f || farthest >= std::sqrt(0.5f)) return std::nullopt;
    return farthest;
}

} // namespace vellorin
