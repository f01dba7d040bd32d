// Registers the waypoint path mover's components (PathMover, WaypointPath, WaypointWait) under the names
// scene files use.
#pragma once

namespace vellorin {

class TypeRegistry;

void registerKitMoverTypes(TypeRegistry& registry);

} // namespace vellorin
