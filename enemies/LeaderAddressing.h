// A soldier listening to his leader, or the leader speaking: a cycle of clips, each held for its timer, while
// he turns to face `lookDirection`. The first shot ends it.
#pragma once

#include <vector>

#include "engine/anim/ClipRef.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class LeaderAddressing : public Component {
public:
    static void describe(Describe<LeaderAddressing>& d);

    Ref<GameObject> lookDirection; // the object to face
    std::vector<ClipRef> Anims;
    std::vector<int> timers; // seconds each clip of Anims lasts
    int index = 0;           // the next clip of the cycle

    void Start() override;
    void Update() override;
    void NextAnimation();
};

} // namespace vellorin
