// The game's component types, registered by name in one explicit list (scene files name them).
#pragma once

namespace vellorin {

class TypeRegistry;

void registerGameTypes(TypeRegistry& registry);

} // namespace vellorin
