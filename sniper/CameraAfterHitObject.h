// The bullet camera's safety net: once the camera has left the bullet it drops its motion blur, and at the
// latest four seconds later it hands the view back, whatever became of the bullet and its target.
#pragma once

#include "engine/base/Component.h"

namespace vellorin {

class CameraAfterHitObject : public Component {
public:
    static void describe(Describe<CameraAfterHitObject>& d);

    static constexpr float restoreSeconds = 4.0f;

    void Update() override;

    void CameraRestoreUrgently();

private:
    bool requested_ = false; // the delayed restore is on its way; asking every frame would only pile calls up
};

} // namespace vellorin
