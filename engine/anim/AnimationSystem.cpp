// The per-frame step of every animation player.
#include "engine/anim/AnimationSystem.h"

#include <memory>

#include "engine/base/World.h"

namespace vellorin {

AnimationSystem& AnimationSystem::of(World& world) {
    if (auto* existing = world.service<AnimationSystem>()) return *existing;
    return world.addService(std::make_unique<AnimationSystem>());
}

void AnimationSystem::add(AnimationPlayer& player) { players_.emplace_back(&player); }

void AnimationSystem::afterUpdate(World& world) { advance(world.time().deltaTime); }

void AnimationSystem::advance(float deltaTime) {
    bool gone = false;
    // Players made by an event during the pass wait for the next frame.
    const std::size_t count = players_.size();
    for (std::size_t i = 0; i < count; ++i) {
        AnimationPlayer* player = players_[i].get();
        if (!player) gone = true;
        else if (player->isActiveAndEnabled()) player->advance(deltaTime);
    }
    if (gone) std::erase_if(players_, [](const Ref<AnimationPlayer>& p) { return !p; });
}

} // namespace vellorin
