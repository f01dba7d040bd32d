// The navigation folder's entry in the engine's explicit list of component types.
#include "engine/nav/NavTypes.h"

#include "engine/base/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace vellorin {

void registerNavTypes(TypeRegistry& registry) {
    registry.add<NavMeshAgent>("NavMeshAgent");
    registry.add<NavMeshSurface>("NavMeshSurface");
}

} // namespace vellorin
