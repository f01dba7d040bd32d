/*
 * Works out how many pixels one canvas unit covers, and registers each canvas with its world's
 * UiSystem on waking so that the system knows of it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include <glm/common.hpp>

#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace vellorin {

void Canvas::describe(Describe<Canvas>& d) {
    d.field<&Canvas::sortingOrder>("sortingOrder")
        .field<&Canvas::scaleWithScreenSize>("scaleWithScreenSize")
        .field<&Canvas::referenceResolution>("referenceResolution")
        .field<&Canvas::matchWidthOrHeight>("matchWidthOrHeight")
        .field<&Canvas::scaleFactor>("scaleFactor")
        .field<&Canvas::worldCamera>("worldCamera");
}

float Canvas::pixelScale(const Screen& screen) const {
    constexpr float smallest = 1e-4f;
    if (!scaleWithScreenSize) return std::max(scaleFactor, smallest);
    // Without a positive reference size the ratios below would divide by zero or take the
    // logarithm of a negative number.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Blending in log space keeps a 2× wider and 2× shorter screen at scale 1 for a half-way match.
    const float byWidth = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
    // For a 1600×600 screen, an 800×600 reference and a match of 0.5, the logs are 1 and 0, the
    // blend is 0.5 and the scale is about 1.41.
    const float blend = glm::mix(byWidth, byHeight, glm::clamp(matchWidthOrHeight, 0.0f, 1.0f));
    return std::max(std::exp2(blend), smallest);
}

void Canvas::Awake() { UiSystem::of(world()).addCanvas(*this); }

} // namespace vellorin
