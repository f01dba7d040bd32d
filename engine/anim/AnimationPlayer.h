// What the animation system steps each frame: a clip player or a state machine on one object. Players join
// their world's system when they awake; the system advances the enabled ones on active objects.
#pragma once

#include "engine/base/Component.h"

namespace vellorin {

class AnimationPlayer : public Component {
public:
    // Moves playback on by `deltaTime` seconds of game time and writes the pose.
    virtual void advance(float deltaTime) = 0;

    void Awake() override; // overriders call this first
};

} // namespace vellorin
