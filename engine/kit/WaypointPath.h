// A route for the path mover. The waypoints are the path object's children, in the order the scene lists
// them; their world positions are read as the mover heads for each one, so moving the path object moves
// the whole route. Keep a path outside the hierarchy of whatever walks it.
//
//   { "id": "jeepRoute", "name": "JeepRoute", "components": [{ "type": "WaypointPath" }],
//     "children": [
//       { "name": "Gate",  "position": [0, 0, 0] },
//       { "name": "Depot", "position": [12, 0, 0],
//         "components": [{ "type": "WaypointWait", "fields": { "seconds": 2 } }] },
//       { "name": "Ridge", "position": [12, 3, 20] } ] }
//
// A mover names the path by its object's id: { "type": "PathMover", "fields": { "path": "jeepRoute" } }.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class WaypointPath : public Component {
public:
    static void describe(Describe<WaypointPath>& d);

    // The waypoints in order: every child of this object, active or not.
    std::vector<Ref<GameObject>> points() const;
};

} // namespace vellorin
