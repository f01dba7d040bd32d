// The waypoints of a path, taken from its object's children.
#include "engine/kit/WaypointPath.h"

#include "engine/base/GameObject.h"

namespace vellorin {

void WaypointPath::describe(Describe<WaypointPath>&) {}

std::vector<Ref<GameObject>> WaypointPath::points() const {
    std::vector<Ref<GameObject>> found;
    for (Transform* child : transform().children()) found.emplace_back(&child->gameObject());
    return found;
}

} // namespace vellorin
