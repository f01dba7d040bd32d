// A spinning marker over a target that scales with its distance to the player, so it looks about the same
// size at any range.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class TargetIndicatorScript : public Component {
public:
    static void describe(Describe<TargetIndicatorScript>& d);

    float Speed = 0.0f;    // spin, degrees per second about the marker's own z axis
    float distance = 0.0f; // to the player, as last measured
    Ref<GameObject> player;

    static constexpr float scalePerUnit = 0.045f;

    void Start() override;
    void Update() override;
};

} // namespace vellorin
