/*
 * On waking, passes the Terrain's triangles to the MeshCollider base, building the terrain mesh
 * first if there is none yet; without a Terrain it logs an error and sets no mesh.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/render/Terrain.h"

namespace vellorin {

void TerrainCollider::describe(Describe<TerrainCollider>& d) { d.inherit<Collider>(); }

void TerrainCollider::Awake() {
    Terrain* terrain = getComponent<Terrain>();
    if (!terrain) return Log::error("TerrainCollider on \"" + gameObject().name() + "\": the object has no Terrain");
    if (!terrain->mesh()) terrain->rebuild();
    const Mesh& mesh = *terrain->mesh();
    setMesh(mesh.positions, std::vector<int>(mesh.indices.begin(), mesh.indices.end()));
}

} // namespace vellorin
