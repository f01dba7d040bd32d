// A soldier's idle clips before the first shot, each held for its timer; the shot ends the cycle.
#pragma once

#include <vector>

#include "engine/anim/ClipRef.h"
#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class BeforeFireIdleAnims : public Component {
public:
    static void describe(Describe<BeforeFireIdleAnims>& d);

    std::vector<ClipRef> idleAnims;
    std::vector<int> timers; // seconds each clip of idleAnims lasts
    int index = 0;           // the next clip of the cycle

    void Start() override;
    void Update() override;
    void NextAnimation();
};

} // namespace vellorin
