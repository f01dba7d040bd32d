// Meshes on the GPU: one vertex array per mesh, made on first sight and let go once no renderer holds the mesh.
// Meshes are immutable once shared, so a mesh is uploaded once; a rebuilt terrain is a new mesh.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

namespace vellorin {

class MeshRenderer;
struct Mesh;

struct GlMesh {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU copy of the mesh `renderer` draws; null (reported once) when the mesh's arrays do not agree.
    const GlMesh* of(const MeshRenderer& renderer, const Mesh& mesh);
    void collect();
    std::size_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        bool held = false; // source is set: the entry can tell when its mesh is gone
        GlMesh gl;
    };
    static void release(GlMesh& mesh);
    static GlMesh upload(const Mesh& mesh);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::set<std::string> reported_;
    std::size_t uploads_ = 0;
};

} // namespace vellorin
