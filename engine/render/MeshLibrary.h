// Meshes by name, process-wide: the primitives ("primitive:box", "primitive:sphere", "primitive:capsule",
// "primitive:cylinder", "primitive:plane", "primitive:quad"), built once on first use, plus meshes the game
// builds in code and registers. Meshes are immutable once shared.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace vellorin {

class MeshLibrary {
public:
    static MeshLibrary& global();

    // Null when no mesh has that name.
    std::shared_ptr<const Mesh> find(std::string_view name);
    // Replaces a mesh registered earlier under the same name; the mesh takes that name.
    void add(std::string name, Mesh mesh);
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes_;
};

} // namespace vellorin
