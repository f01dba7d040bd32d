// A scene's ambient light, fog and sky colours. One per scene, on any object; without one the
// defaults of Environment apply.
#pragma once

#include <glm/vec4.hpp>

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

struct Environment {
    glm::vec4 ambientLight{0.35f, 0.37f, 0.42f, 1.0f}; // light from everywhere, added to every lit surface
    glm::vec4 skyTopColor{0.28f, 0.45f, 0.75f, 1.0f};   // the sky straight up, for cameras that clear to the sky
    glm::vec4 skyHorizonColor{0.72f, 0.80f, 0.88f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.7f, 0.75f, 0.8f, 1.0f};
    float fogStart = 50.0f; // linear fog, distances from the camera in world units
    float fogEnd = 400.0f;
};

class RenderSettings : public Component {
public:
    static void describe(Describe<RenderSettings>& d);

    glm::vec4 ambientLight = Environment{}.ambientLight;
    glm::vec4 skyTopColor = Environment{}.skyTopColor;
    glm::vec4 skyHorizonColor = Environment{}.skyHorizonColor;
    bool fog = Environment{}.fog;
    glm::vec4 fogColor = Environment{}.fogColor;
    float fogStart = Environment{}.fogStart;
    float fogEnd = Environment{}.fogEnd;

    // The settings as the backend takes them; a fog range that ends before it starts is widened.
    Environment environment() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace vellorin
