// Players join their world's animation system as they awake.
#include "engine/anim/AnimationPlayer.h"

#include "engine/anim/AnimationSystem.h"

namespace vellorin {

void AnimationPlayer::Awake() { AnimationSystem::of(world()).add(*this); }

} // namespace vellorin
