#include "app/gl/GlShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/render/RenderBackend.h"

namespace vellorin {
namespace {

// The eight corners of the view, the far ones pulled in to `reach` along their edges.
std::array<glm::vec3, 8> viewSlice(const CameraDraw& draw, float reach) {
    const glm::mat4 inverse = glm::inverse(draw.projection * draw.view);
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 ndc(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f);
        glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
        glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
        const glm::vec3 n = glm::vec3(nearPoint) / nearPoint.w;
        const glm::vec3 f = glm::vec3(farPoint) / farPoint.w;
        const float nearDepth = (draw.view * glm::vec4(n, 1.0f)).z;
        const float farDepth = (draw.view * glm::vec4(f, 1.0f)).z;
        const float t = farDepth > nearDepth ? std::clamp((reach - nearDepth) / (farDepth - nearDepth), 0.0f, 1.0f) : 1.0f;
        corners[static_cast<std::size_t>(i)] = n;
        corners[static_cast<std::size_t>(i + 4)] = n + (f - n) * t;
    }
    return corners;
}

} // namespace

GlShadowFit::Sphere GlShadowFit::needed(const CameraDraw& draw) {
    const std::array<glm::vec3, 8> corners = viewSlice(draw, reach);
    Sphere sphere;
    for (const glm::vec3& c : corners) sphere.centre += c / 8.0f;
    sphere.radius = 1.0f;
    for (const glm::vec3& c : corners) sphere.radius = std::max(sphere.radius, glm::distance(c, sphere.centre));
    return sphere;
}

bool GlShadowFit::inside(const Sphere& needed, const glm::vec3& direction) const {
    return sphere_.radius > 0.0f && direction == direction_ &&
           glm::distance(needed.centre, sphere_.centre) + needed.radius <= sphere_.radius;
}

bool GlShadowFit::covers(const CameraDraw& draw, const glm::vec3& direction) const {
    return inside(needed(draw), direction);
}

bool GlShadowFit::follow(const CameraDraw& draw, const glm::vec3& direction, std::uint64_t drawNumber) {
    const Sphere needed = GlShadowFit::needed(draw);
    // A sphere much larger than the view needs spreads its texels too thin.
    const bool holds = inside(needed, direction) && needed.radius * 2.0f >= sphere_.radius;
    if (holds) {
        if (drawDirect_ && drawNumber - lastMove_ >= holdDraws) drawDirect_ = false;
        return false;
    }
    // The room to spare stays while the fit moves often: a tight fit moved with every step of a slow pan (aiming
    // through the scope) and so never held long enough for the still casters to be kept.
    drawDirect_ = drawNumber - lastMove_ < holdDraws;
    lastMove_ = drawNumber;
    sphere_ = {needed.centre, std::ceil(needed.radius * slack)};
    direction_ = direction;
    return true;
}

} // namespace vellorin
