// A camera image effect: each frame is blended with the frames before it, smearing fast motion (the
// bullet camera's flight). It sits on the camera's object; the backend applies it while enabled.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class MotionBlur : public Component {
public:
    static void describe(Describe<MotionBlur>& d);

    float blurAmount = 0.8f; // share of the previous frames kept, 0 (none) .. 0.95 (heavy trails)
};

} // namespace vellorin
