// The weapon kit's components, registered by name for scene files, delayed calls and messages.
#pragma once

namespace vellorin {

class TypeRegistry;

void registerWeaponKitTypes(TypeRegistry& registry);

} // namespace vellorin
