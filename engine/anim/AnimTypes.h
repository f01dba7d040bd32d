// Registers the animation components (Animation, Animator) under the names scene files use.
#pragma once

namespace vellorin {

class TypeRegistry;

void registerAnimTypes(TypeRegistry& registry);

} // namespace vellorin
