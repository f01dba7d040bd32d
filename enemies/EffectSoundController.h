// A mission sound effect that switches itself on when it appears, but only with sound on, while the mission
// is still being fought (not paused, lost or won) and at least one enemy is left.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class EffectSoundController : public Component {
public:
    static void describe(Describe<EffectSoundController>&) {}

    void Awake() override;

private:
    bool shouldSound() const;
};

} // namespace vellorin
