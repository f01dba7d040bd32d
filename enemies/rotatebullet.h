// A spinning round: turns 10 degrees about its own z axis every frame (per frame, not per second).
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class rotatebullet : public Component {
public:
    static void describe(Describe<rotatebullet>&) {}

    static constexpr float degreesPerFrame = 10.0f;

    void Update() override;
};

} // namespace vellorin
