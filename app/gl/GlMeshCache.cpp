/*
 * Turns meshes into vertex arrays and finds them again by the mesh's address. A lookup first
 * checks that the entry still belongs to the same mesh, then uploads when nothing is left to
 * reuse. Entries whose mesh is shared watch it through a weak pointer, which lets the sweep free
 * their GL objects once the mesh is gone. Everything here calls GL, the destructor too, so a
 * context must be current.
 */
#include "app/gl/GlMeshCache.h"

#include <vector>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace vellorin {

GlMeshCache::~GlMeshCache() {
    for (auto& [key, entry] : entries_) release(entry.gl);
}

void GlMeshCache::release(GlMesh& mesh) {
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
    glDeleteVertexArrays(1, &mesh.vertexArray);
    mesh = {};
}

// Reads normals and uvs up to the vertex count without checking, so the mesh must have passed
// consistent() first.
GlMesh GlMeshCache::upload(const Mesh& mesh) {
    // Interleaved: position, normal, uv.
    std::vector<float> data;
    data.reserve(mesh.vertexCount() * 8);
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
        const auto& p = mesh.positions[i];
        const auto& n = mesh.normals[i];
        const auto& uv = mesh.uvs[i];
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    GlMesh gl;
    glGenVertexArrays(1, &gl.vertexArray);
    glBindVertexArray(gl.vertexArray);
    glGenBuffers(1, &gl.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gl.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes a vertex: the position starts at byte 0, the normal at 12, the uv
    // at 24.
    constexpr GLsizei stride = 8 * sizeof(float);
    const auto offset = [](std::size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(3));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(6));
    // The vertex array remembers the index buffer bound to it, so it is unbound while that buffer
    // is still bound.
    glBindVertexArray(0);
    gl.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return gl;
}

// The pointer stays good while other meshes are added, but not past the removal of its entry, here
// or in collect().
const GlMesh* GlMeshCache::of(const MeshRenderer& renderer, const Mesh& mesh) {
    const MeshFilter* filter = renderer.getComponent<MeshFilter>();
    // Only a mesh the renderer's own filter holds can be watched; otherwise this is null and the
    // entry is marked as not held.
    const std::shared_ptr<const Mesh> shared = filter && filter->mesh.get() == &mesh ? filter->mesh : nullptr;
    auto it = entries_.find(&mesh);
    // A mesh at the address of one that is gone is a different mesh.
    if (it != entries_.end() && it->second.held && it->second.source.lock() != shared) {
        release(it->second.gl);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it != entries_.end()) return &it->second.gl;
    if (!mesh.consistent()) {
        // Reported once per mesh name, so a second broken mesh of the same name stays silent.
        if (reported_.insert(mesh.name).second)
            Log::error("mesh \"" + mesh.name + "\" of \"" + renderer.gameObject().name() +
                       "\" has arrays of different lengths or indices past its vertices; it is not drawn");
        return nullptr;
    }
    Entry entry{shared, shared != nullptr, upload(mesh)};
    ++uploads_;
    return &entries_.emplace(&mesh, std::move(entry)).first->second.gl;
}

// Entries without a watched mesh are passed over, as their weak pointer would always look expired.
void GlMeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.held && it->second.source.expired()) {
            release(it->second.gl);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace vellorin
