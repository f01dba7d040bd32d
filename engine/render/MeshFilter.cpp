// The mesh holder and the scene-file reading of mesh names.
#include "engine/render/MeshFilter.h"

#include <nlohmann/json.hpp>

#include "engine/render/MeshLibrary.h"

namespace vellorin {

// Ties a component's mesh pointer to a scene-file field. Decoding turns a name into a shared mesh
// through the MeshLibrary, encoding writes the mesh's own name back, and JSON null stands for no
// mesh in both directions.
void MeshFilter::describe(Describe<MeshFilter>& d) { d.field<&MeshFilter::mesh>("mesh"); }

const char* FieldCodec<std::shared_ptr<const Mesh>>::typeName() { return "a mesh name such as \"primitive:box\""; }

bool FieldCodec<std::shared_ptr<const Mesh>>::decode(const nlohmann::json& value, std::shared_ptr<const Mesh>& out,
                                                     FieldContext& ctx) {
    if (value.is_null()) return out = nullptr, true;
    if (!value.is_string()) {
        ctx.fail(std::string("expected ") + typeName());
        return false;
    }
    auto mesh = MeshLibrary::global().find(value.get<std::string>());
    // An unknown name leaves out untouched, and the message lists the names the library can offer.
    if (!mesh) {
        std::string known;
        for (const std::string& name : MeshLibrary::global().names()) known += (known.empty() ? "" : ", ") + name;
        ctx.fail("no mesh named \"" + value.get<std::string>() + "\" (known: " + known + ")");
        return false;
    }
    out = std::move(mesh);
    return true;
}

void FieldCodec<std::shared_ptr<const Mesh>>::encode(const std::shared_ptr<const Mesh>& in, nlohmann::json& out) {
    // The name reads back because MeshLibrary::add stores its lookup key in mesh.name.
    if (in) out = in->name;
    else out = nullptr;
}

} // namespace vellorin
