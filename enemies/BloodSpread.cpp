// A pool without a renderer still spreads; only the darkening needs one, so its absence is reported once.
#include "enemies/BloodSpread.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/render/MeshRenderer.h"

namespace vellorin {

void BloodSpread::describe(Describe<BloodSpread>& d) {
    d.field<&BloodSpread::myTimer>("myTimer").field<&BloodSpread::myRenderer>("myRenderer");
}

void BloodSpread::Start() {
    myRenderer = getComponent<MeshRenderer>();
    if (!myRenderer)
        Log::warning("BloodSpread on \"" + gameObject().name() +
                     "\": no MeshRenderer for \"myRenderer\"; the pool spreads but never darkens");
}

void BloodSpread::Update() {
    const float dt = world().time().deltaTime;
    myTimer += dt;
    const int threshold = world().random().range(3, 6);
    if (myTimer > static_cast<float>(threshold)) darken();
    if (myTimer < growSeconds) transform().setLocalScale(transform().localScale() + glm::vec3(growPerSecond * dt));
}

// Alpha is capped at full opacity: a pool that started part-see-through must not overshoot past 1.
void BloodSpread::darken() {
    if (!myRenderer) return;
    float& alpha = myRenderer->material.color.a;
    if (alpha < 1.0f) alpha = std::min(1.0f, alpha + alphaStep);
}

} // namespace vellorin
