// Removes `toBeDestroyed` once this object comes within 3 units of it, and then itself.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class DestroyWhenNear : public Component {
public:
    static void describe(Describe<DestroyWhenNear>& d);

    Ref<GameObject> toBeDestroyed;

    void Update() override;
};

} // namespace vellorin
