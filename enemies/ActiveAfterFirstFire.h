// Objects held back until the first shot: from then on they are switched on every frame, and 2 s later the
// component leaves.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class ActiveAfterFirstFire : public Component {
public:
    static void describe(Describe<ActiveAfterFirstFire>& d);

    std::vector<Ref<GameObject>> activeThese;

    void Update() override;

private:
    bool leaving_ = false;
};

} // namespace vellorin
