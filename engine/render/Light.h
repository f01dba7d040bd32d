// A directional light (the sun or the moon): it shines along its object's forward axis.
#pragma once

#include <glm/vec4.hpp>

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class Light : public Component {
public:
    static void describe(Describe<Light>& d);

    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f; // >= 0; 1 is full daylight

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace vellorin
