// Ties a camera's audio listener to the camera: the scene is heard from this camera exactly while it is on.
#pragma once

#include "engine/base/Component.h"

namespace vellorin {

class OnlyForActionCameraNew : public Component {
public:
    static void describe(Describe<OnlyForActionCameraNew>& d);

    void Update() override;

private:
    bool reported_ = false;
};

} // namespace vellorin
