// The game's component types, registered by name for scenes, messages and delayed calls.
#pragma once

namespace vellorin {

class TypeRegistry;

void registerGameTypes(TypeRegistry& registry);

} // namespace vellorin
