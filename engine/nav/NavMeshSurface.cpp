// Puts a scene's box or triangle list into the navigation bake, reporting bad shapes by object and field.
#include "engine/nav/NavMeshSurface.h"

#include <cmath>
#include <string>

#include "engine/base/Finite.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/nav/NavGeometry.h"

namespace vellorin {

void NavMeshSurface::describe(Describe<NavMeshSurface>& d) {
    d.field<&NavMeshSurface::center>("center")
     .field<&NavMeshSurface::size>("size")
     .field<&NavMeshSurface::vertices>("vertices")
     .field<&NavMeshSurface::triangles>("triangles")
     .field<&NavMeshSurface::obstacle>("obstacle");
}

bool NavMeshSurface::meshIsValid() const {
    const std::string where = "NavMeshSurface on '" + gameObject().name() + "': ";
    if (triangles.empty() || triangles.size() % 3 != 0) {
        Log::error(where + "triangles holds " + std::to_string(triangles.size()) + " indices, not whole index triples");
        return false;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!finite(vertices[i])) {
            Log::error(where + "vertices[" + std::to_string(i) + "] is not a finite point");
            return false;
        }
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || triangles[i] >= static_cast<int>(vertices.size())) {
            Log::error(where + "triangles[" + std::to_string(i) + "] = " + std::to_string(triangles[i]) +
                       " is not an index into the " + std::to_string(vertices.size()) + " vertices");
            return false;
        }
    return true;
}

void NavMeshSurface::collectNavGeometry(NavGeometry& out) const {
    const NavArea area = obstacle ? NavArea::Obstacle : NavArea::Walkable;
    const glm::mat4& toWorld = transform().localToWorld();
    if (!vertices.empty()) {
        if (meshIsValid()) out.addMesh(toWorld, vertices, triangles, area);
        return;
    }
    const std::string where = "NavMeshSurface on '" + gameObject().name() + "': ";
    if (!finite(center)) {
        Log::error(where + "center is not a finite point");
        return;
    }
    if (!finite(size) || size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) {
        Log::error(where + "size needs every side finite and above 0");
        return;
    }
    out.addBox(toWorld, center, size, area);
}

} // namespace vellorin
