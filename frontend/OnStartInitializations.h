// A scene's fresh start: normal game speed and no first shot yet as soon as the scene's objects exist,
// and the global audio pause lifted when the scene first runs (a paused mission may have left it on).
#pragma once

#include "engine/base/Component.h"

namespace vellorin {

class OnStartInitializations : public Component {
public:
    static void describe(Describe<OnStartInitializations>& d);

    void Awake() override;
    void Start() override;
};

} // namespace vellorin
