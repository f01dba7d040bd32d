// The named mesh store; primitives are made the first time content asks for them.
#include "engine/render/MeshLibrary.h"

#include "engine/render/Primitives.h"

namespace vellorin {
namespace {

using Maker = Mesh (*)();

// Hands out shared meshes by name from one process-wide map. A lookup tries the map first, then
// the table of primitive makers, and stores what it builds, so a second request gets the same
// mesh.
struct PrimitiveMaker {
    std::string_view name;
    Maker make;
};

// These wrappers fit the makers to the argument-free Maker type; default arguments are not part of
// a function pointer's type.
Mesh box() { return makeBox(); }
Mesh sphere() { return makeSphere(); }
Mesh capsule() { return makeCapsule(); }
Mesh cylinder() { return makeCylinder(); }
Mesh bullet() { return makeBullet(); }
Mesh plane() { return makePlane(); }
Mesh quad() { return makeQuad(); }

constexpr PrimitiveMaker primitives[] = {{"primitive:box", box},           {"primitive:sphere", sphere},
                                         {"primitive:capsule", capsule},   {"primitive:cylinder", cylinder},
                                         {"primitive:bullet", bullet},     {"primitive:plane", plane},
                                         {"primitive:quad", quad}};

} // namespace

MeshLibrary& MeshLibrary::global() {
    static MeshLibrary library;
    return library;
}

std::shared_ptr<const Mesh> MeshLibrary::find(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    for (const PrimitiveMaker& p : primitives)
        if (p.name == name) return meshes_.emplace(std::string(name), std::make_shared<const Mesh>(p.make())).first->second;
    return nullptr;
}

void MeshLibrary::add(std::string name, Mesh mesh) {
    // The name is copied into the mesh before the next line moves it away as the key.
    mesh.name = name;
    // Holders of a replaced mesh keep the old one alive through their own pointers.
    meshes_[std::move(name)] = std::make_shared<const Mesh>(std::move(mesh));
}

std::vector<std::string> MeshLibrary::names() const {
    std::vector<std::string> out;
    for (const PrimitiveMaker& p : primitives) out.emplace_back(p.name);
    // Primitives already built sit in the map too, so entries with that prefix are skipped to
    // avoid listing them twice.
    for (const auto& [name, mesh] : meshes_)
        if (name.rfind("primitive:", 0) != 0) out.push_back(name);
    return out;
}

} // namespace vellorin
