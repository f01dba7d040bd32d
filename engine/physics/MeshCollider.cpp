// Triangle-mesh collider shape: the mesh is copied, scaled, into storage the shape owns, and indexed by a
// bounding-volume tree for fast rays and contacts.
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/base/Finite.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/nav/NavGeometry.h"
#include "engine/physics/BulletMath.h"

namespace vellorin {

namespace {

// The copied mesh must exist before the tree shape that reads it is built, hence the base order.
struct MeshStorage {
    std::vector<btScalar> points;
    std::vector<int> triangles;
    // Holds raw pointers into the two vectors above, so neither may be resized or replaced while
    // the shape lives.
    btTriangleIndexVertexArray array;

    // The pointers are taken from the members, since the parameters have been moved from by the
    // time the body runs. The counts are in whole items: 12 indices make 4 triangles, and 12
    // scalars make 4 points.
    MeshStorage(std::vector<btScalar> p, std::vector<int> t) : points(std::move(p)), triangles(std::move(t)) {
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(triangles.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(points.size() / 3);
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(points.data());
        mesh.m_vertexStride = 3 * sizeof(btScalar);
        mesh.m_indexType = PHY_INTEGER;
        // Correct only while btScalar is float; in a double-precision Bullet build the points
        // would be misread.
        mesh.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(mesh, PHY_INTEGER);
    }
};

// Bases are destroyed in reverse order, so the tree shape also goes before the arrays it reads.
class OwnedMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
public:
    OwnedMeshShape(std::vector<btScalar> pointData, std::vector<int> triangleData)
        : MeshStorage(std::move(pointData), std::move(triangleData)), btBvhTriangleMeshShape(&array, true) {}
};

} // namespace

void MeshCollider::describe(Describe<MeshCollider>& d) {
    d.inherit<Collider>().field<&MeshCollider::vertices>("vertices").field<&MeshCollider::indices>("indices");
}

void MeshCollider::setMesh(std::vector<glm::vec3> meshVertices, std::vector<int> meshIndices) {
    vertices = std::move(meshVertices);
    indices = std::move(meshIndices);
    // Changes the key even when the new mesh has the same counts and its buffers land at the old
    // addresses.
    ++revision_;
}

Collider::ShapeKey MeshCollider::shapeKey() const {
    // The buffer addresses reveal a vector that was given new storage. Overwriting elements in
    // place changes neither address nor count, so such an edit must go through setMesh to cause a
    // rebuild.
    const std::uintptr_t data = reinterpret_cast<std::uintptr_t>(vertices.data()) ^
                                (reinterpret_cast<std::uintptr_t>(indices.data()) << 1);
    return {{static_cast<float>(vertices.size()), static_cast<float>(indices.size()), static_cast<float>(revision_)},
            data};
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const glm::vec3& scale) const {
    if (indices.empty()) return nullptr; // no geometry yet
    if (indices.size() % 3 != 0) {
        Log::error(where() + ": indices must come in threes (one triangle each), not " +
                   std::to_string(indices.size()) + "; the mesh is left out");
        return nullptr;
    }
    // Bullet reads points by index without checking them, so every index is tested before the tree
    // is built. With 4 vertices, 0 to 3 are valid; with none, the first index already fails.
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            Log::error(where() + ": indices[" + std::to_string(i) + "] = " + std::to_string(indices[i]) +
                       " names no vertex (there are " + std::to_string(vertices.size()) +
                       "); the mesh is left out");
            return nullptr;
        }
    std::vector<btScalar> points;
    points.reserve(vertices.size() * 3);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!finite(vertices[i])) {
            Log::error(where() + ": vertices[" + std::to_string(i) + "] is not finite; the mesh is left out");
            return nullptr;
        }
        // The scale keeps its sign here, unlike in the symmetric box and capsule, so a mirrored
        // object gets a mirrored mesh: x scale -1 takes (2, 0, 0) to (-2, 0, 0).
        const glm::vec3 v = vertices[i] * scale;
        points.insert(points.end(), {v.x, v.y, v.z});
    }
    // The indices are copied, so later changes to the component's vector cannot reach the tree.
    return std::make_unique<OwnedMeshShape>(std::move(points), indices);
}

void MeshCollider::collectNavGeometry(NavGeometry& out) const {
    // Hands over the unscaled local vertices together with the matrix, not the scaled copy made
    // for Bullet.
    if (isNavGeometry()) out.addMesh(transform().localToWorld(), vertices, indices, NavArea::Walkable);
}

} // namespace vellorin
