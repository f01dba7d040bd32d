// Which mesh an object shows. In a scene file the mesh is named: "primitive:box" or a name the game
// registered in the MeshLibrary. A terrain fills its own object's filter.
#pragma once

#include <memory>

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"
#include "engine/base/TypeRegistry.h"
#include "engine/render/Mesh.h"

namespace vellorin {

class MeshFilter : public Component {
public:
    static void describe(Describe<MeshFilter>& d);

    std::shared_ptr<const Mesh> mesh;
};

template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, std::shared_ptr<const Mesh>& out, FieldContext& ctx);
    static void encode(const std::shared_ptr<const Mesh>& in, nlohmann::json& out);
};

} // namespace vellorin
