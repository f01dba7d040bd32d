// Turns the bullet camera toward its target after everything else has moved in the frame: straight at it,
// or smoothly, a share of frame time × damping of the way each frame. The hit receiver sets the target (the
// struck figure); two seconds after the camera first runs the target is let go.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class smoothlookAtCS : public Component {
public:
    static void describe(Describe<smoothlookAtCS>& d);

    static constexpr float targetSeconds = 2.0f;

    Ref<GameObject> target;
    float damping = 1.0f;
    bool smooth = true;

    void Start() override;
    void LateUpdate() override;

    void targetDestroy() { target = nullptr; }
};

} // namespace vellorin
