// The path mover's entry in the engine's list of component types.
#include "engine/kit/PathMoverTypes.h"

#include "engine/base/TypeRegistry.h"
#include "engine/kit/PathMover.h"
#include "engine/kit/WaypointPath.h"
#include "engine/kit/WaypointWait.h"

namespace vellorin {

void registerKitMoverTypes(TypeRegistry& registry) {
    registry.add<PathMover>("PathMover");
    registry.add<WaypointPath>("WaypointPath");
    registry.add<WaypointWait>("WaypointWait");
}

} // namespace vellorin
