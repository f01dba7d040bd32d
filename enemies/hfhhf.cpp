/*
 * Scales each step by the frame time: a 0.02 s frame covers 0.2 units.
 */
#include "enemies/hfhhf.h"

#include "engine/base/World.h"

namespace vellorin {

void hfhhf::Update() { transform().translate(transform().forward() * (speed * world().time().deltaTime)); }

} // namespace vellorin
