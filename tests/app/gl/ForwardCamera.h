// The camera the GL helpers' tests look through: at the origin, looking down -z, 60° high, over a 1280 × 720
// viewport, with the given clear.
#pragma once

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderBackend.h"

namespace vellorin::testing {

inline CameraDraw forwardCamera(CameraClearFlags clear) {
    CameraDraw draw;
    draw.pixelRect = {0.0f, 0.0f, 1280.0f, 720.0f};
    draw.clearFlags = clear;
    draw.view = glm::lookAtRH(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    draw.projection = glm::perspectiveRH_NO(glm::radians(60.0f), 1280.0f / 720.0f, 0.1f, 100.0f);
    return draw;
}

} // namespace vellorin::testing
