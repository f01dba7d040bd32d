// Steps every animation player of a world once a frame on the game clock, after the per-frame and after-update
// steps of the components, so that a clip started or cross-faded during the frame shows in the frame's
// pose. A time scale of 0 freezes every player; the bullet camera's slow motion slows them.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/base/Ref.h"
#include "engine/base/Service.h"

namespace vellorin {

class World;

class AnimationSystem : public Service {
public:
    // The world's system, made on first use.
    static AnimationSystem& of(World& world);

    void add(AnimationPlayer& player);
    void afterUpdate(World& world) override;
    // Advances every enabled player on an active object by `deltaTime` seconds.
    void advance(float deltaTime);

    std::size_t playerCount() const { return players_.size(); }

private:
    std::vector<Ref<AnimationPlayer>> players_;
};

} // namespace vellorin
