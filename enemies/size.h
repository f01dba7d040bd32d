// A flat patch that spreads out: from its first frame it is flattened (y scale 0) and its x and z scale
// grow by a tenth per second until either reaches 2.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class size : public Component {
public:
    static void describe(Describe<size>& d);

    float xValue = 0.0f; // current x scale, copied from the object when it first runs
    float zValue = 0.0f; // current z scale, likewise
    float width = 0.0f;  // set in scenes; the growth does not read it

    static constexpr float fullSize = 2.0f;
    static constexpr float growPerSecond = 0.1f;

    void Start() override;
    void Update() override;
};

} // namespace vellorin
