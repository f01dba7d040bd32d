// A short camera shake along the depth axis at the start of a mission. It dies down by `decreaseFactor` per
// second, and stops at once, snapping back to the rig's origin, when no enemy is left.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class ShakeScreen : public Component {
public:
    static void describe(Describe<ShakeScreen>& d);

    Ref<GameObject> camera;    // what shakes; unset: this object
    float shake = 1.0f;        // seconds of shake left at a `decreaseFactor` of 1
    float shakeAmount = 0.7f;  // depth offset at most, units
    float decreaseFactor = 1.0f;

    void Update() override;

private:
    Transform& shaken() const;
};

} // namespace vellorin
