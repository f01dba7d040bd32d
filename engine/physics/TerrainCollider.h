// The terrain's ground as a static triangle-mesh collider, so shots strike the hills and agents walk them.
// It takes its triangles from the Terrain on the same object when it wakes.
#pragma once

#include "engine/physics/MeshCollider.h"

namespace vellorin {

class TerrainCollider : public MeshCollider {
public:
    static void describe(Describe<TerrainCollider>& d);

    void Awake() override;
};

} // namespace vellorin
