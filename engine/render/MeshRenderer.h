// Draws its object's MeshFilter mesh with its own material while the component is enabled and the
// object active.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"
#include "engine/render/Material.h"

namespace vellorin {

class MeshFilter;
struct Mesh;

class MeshRenderer : public Component {
public:
    static void describe(Describe<MeshRenderer>& d);

    Material material;

    // The mesh of this object's filter; null when it has none.
    const Mesh* mesh() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace vellorin
