// Ambient sound that steps back after the first shot: its volume eases toward 0.2 and, 5 s after the shot,
// this component leaves (the volume then stays where the fade left it).
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class DecreaseMySound : public Component {
public:
    static void describe(Describe<DecreaseMySound>&) {}

    static constexpr float quietVolume = 0.2f;
    static constexpr float fadeSeconds = 5.0f;

    void Start() override;
    void Update() override;

private:
    bool leaving_ = false;
};

} // namespace vellorin
