// Switches on a scene object (the mission's surroundings) as soon as this object appears.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class AwakeTheEnvironment : public Component {
public:
    static void describe(Describe<AwakeTheEnvironment>& d) { d.field<&AwakeTheEnvironment::env>("env"); }

    Ref<GameObject> env; // unset: nothing to switch on

    void Awake() override {
        if (env) env->setActive(true);
    }
};

} // namespace vellorin
