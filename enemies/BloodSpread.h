// A blood pool under a body: it spreads slowly for its first 30 s and turns opaque a few seconds after it
// appears (the moment is drawn anew each frame, so pools placed together do not all darken at once).
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class MeshRenderer;

class BloodSpread : public Component {
public:
    static void describe(Describe<BloodSpread>& d);

    float myTimer = 0.0f; // the pool's age, seconds
    Ref<MeshRenderer> myRenderer;

    static constexpr float growSeconds = 30.0f;  // it stops spreading at this age
    static constexpr float growPerSecond = 0.01f; // scale added on every axis
    static constexpr float alphaStep = 0.5f;      // per frame once past the threshold

    void Start() override;
    void Update() override;

private:
    void darken();
};

} // namespace vellorin
