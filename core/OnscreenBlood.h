// The full-screen blood overlay, which can also deal repeated hits to the player, a dog's lethal attack or a
// tank rocket's lethal hit.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class OnscreenBlood : public Component {
public:
    static void describe(Describe<OnscreenBlood>& d);

    static inline Ref<OnscreenBlood> instance; // the last one that started
    static inline int hitsRemaining = 0;       // armour hits counter shared by every overlay

    // A tank rocket struck the player: both meters emptied.
    void tankHit();
};

} // namespace vellorin
