// The game's component types, registered by name in one explicit list (scene files name them), and the
// game's rules handed to the weapon kit.
#pragma once

namespace vellorin {

class TypeRegistry;

void registerGameTypes(TypeRegistry& registry);

} // namespace vellorin
