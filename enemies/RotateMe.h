// A drifting prop: 3 units per second along its own x axis while turning 25 degrees per second about its
// own z axis, so it travels in a wide circle.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class RotateMe : public Component {
public:
    static void describe(Describe<RotateMe>&) {}

    static constexpr float speed = 3.0f;       // units per second
    static constexpr float turnSpeed = 25.0f;  // degrees per second

    void Update() override;
};

} // namespace vellorin
