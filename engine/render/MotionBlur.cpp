// Scene fields of the motion-blur effect.
#include "engine/render/MotionBlur.h"

namespace vellorin {

void MotionBlur::describe(Describe<MotionBlur>& d) { d.field<&MotionBlur::blurAmount>("blurAmount"); }

} // namespace vellorin
