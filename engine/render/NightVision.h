// A camera image effect: the picture is turned to one tinted brightness channel with film grain, the
// look of a light-amplifying scope. It sits on the camera's object; the backend applies it while the
// component is enabled.
#pragma once

#include <glm/vec4.hpp>

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class NightVision : public Component {
public:
    static void describe(Describe<NightVision>& d);

    glm::vec4 tint{0.35f, 1.0f, 0.45f, 1.0f}; // colour of the amplified picture
    float grain = 0.15f;                      // 0 (clean) .. 1 (all noise)
    float brightness = 1.6f;                  // gain on the picture's brightness, >= 0
    float vignette = 0.4f;                    // darkening towards the edges, 0 .. 1
};

} // namespace vellorin
