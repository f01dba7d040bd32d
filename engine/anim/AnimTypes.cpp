// The animation folder's entry in the engine's list of component types.
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

void registerAnimTypes(TypeRegistry& registry) {
    registry.add<Animation>("Animation");
    registry.add<Animator>("Animator");
}

} // namespace vellorin
