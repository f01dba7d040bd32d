// Round spin.
#include "enemies/rotatebullet.h"

#include "engine/base/Transform.h"

namespace vellorin {

void rotatebullet::Update() { transform().rotate({0.0f, 0.0f, degreesPerFrame}); }

} // namespace vellorin
