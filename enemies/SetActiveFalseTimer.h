// Hides its object `timer` seconds after each time it is switched on.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class SetActiveFalseTimer : public Component {
public:
    static void describe(Describe<SetActiveFalseTimer>& d);

    float timer = 0.0f; // seconds shown

    void OnEnable() override;
    void SetFalse();
};

} // namespace vellorin
