// On a soldier who walks to a briefing: at the listening spot his patrol gives way to LeaderAddressing; the
// first shot gives him his patrol back for good, before the spot is even looked at.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class LeaderAddressSwitcher : public Component {
public:
    static void describe(Describe<LeaderAddressSwitcher>& d);

    Ref<GameObject> destination; // the listening spot

    void Update() override;
};

} // namespace vellorin
