// A wheel: turns 50 degrees about its own x axis every frame (per frame, not per second).
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class TyreRotator : public Component {
public:
    static void describe(Describe<TyreRotator>&) {}

    static constexpr float degreesPerFrame = 50.0f;

    void Update() override;
};

} // namespace vellorin
