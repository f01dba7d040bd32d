// Orbits its object around a pivot about the world's up axis, after every other per-frame step so it
// circles wherever the pivot went this frame.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class Rotate : public Component {
public:
    static void describe(Describe<Rotate>& d);

    Ref<GameObject> Target;      // the pivot; unset: it stays put
    float RotationFactor = 5.0f; // degrees per second

    void LateUpdate() override;
};

} // namespace vellorin
