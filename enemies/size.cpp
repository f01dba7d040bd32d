/*
 * Adds the same amount to both axes, so a patch starting at 1 by 1.5 ends near 1.5 by 2.
 */
#include "enemies/size.h"

#include "engine/base/World.h"

namespace vellorin {

void size::describe(Describe<size>& d) {
    d.field<&size::xValue>("xValue").field<&size::zValue>("zValue").field<&size::width>("width");
}

void size::Start() {
    xValue = transform().localScale().x;
    zValue = transform().localScale().z;
}

void size::Update() {
    // An object already at full size on either axis is never flattened.
    if (xValue >= fullSize || zValue >= fullSize) return;
    const float grow = world().time().deltaTime * growPerSecond;
    xValue += grow;
    zValue += grow;
    transform().setLocalScale({xValue, 0.0f, zValue});
}

} // namespace vellorin
