/*
 * Steps the object along its axis, then turns it; a full turn takes 360 / 25 = 14.4 seconds.
 */
#include "enemies/RotateMe.h"

#include "engine/base/World.h"

namespace vellorin {

void RotateMe::Update() {
    const float dt = world().time().deltaTime;
    transform().translate(transform().right() * (speed * dt));
    transform().rotate({0.0f, 0.0f, turnSpeed * dt});
}

} // namespace vellorin
