// A fly-by prop: it moves 10 units per second along its own forward axis, for as long as it exists.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class hfhhf : public Component {
public:
    static void describe(Describe<hfhhf>&) {}

    static constexpr float speed = 10.0f; // units per second

    void Update() override;
};

} // namespace vellorin
