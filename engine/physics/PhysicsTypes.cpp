// Registers every physics component type under the name scenes use for it.
#include "engine/physics/PhysicsTypes.h"

#include "engine/base/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace vellorin {

// The strings are kept apart from the C++ class names, so a class can be renamed without breaking
// scenes as long as its string stays. Collider has no entry here; derived types pull in its
// description through inherit.
void registerPhysicsTypes(TypeRegistry& registry) {
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<TerrainCollider>("TerrainCollider");
    registry.add<Rigidbody>("Rigidbody");
}

} // namespace vellorin
