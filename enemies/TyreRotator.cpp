// Wheel spin.
#include "enemies/TyreRotator.h"

#include "engine/base/Transform.h"

namespace vellorin {

void TyreRotator::Update() { transform().rotate({degreesPerFrame, 0.0f, 0.0f}); }

} // namespace vellorin
