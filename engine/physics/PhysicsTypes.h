// The physics component types, registered by name for scenes, messages and delayed calls.
#pragma once

namespace vellorin {

class TypeRegistry;

void registerPhysicsTypes(TypeRegistry& registry);

} // namespace vellorin
