// The bullet kit's component types, registered by name for scenes, messages and delayed calls.
#pragma once

namespace vellorin {

class TypeRegistry;

void registerBulletKitTypes(TypeRegistry& registry);

} // namespace vellorin
