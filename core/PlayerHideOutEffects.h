// Ambient effects around the player's hide-out in the last mission: one effect at a random spot of
// `effectPositions` every random interval, until the mission is paused, lost or won.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;

class PlayerHideOutEffects : public Component {
public:
    static void describe(Describe<PlayerHideOutEffects>& d);

    std::vector<TemplateRef> AllEffects;       // only the first is used
    std::vector<Ref<GameObject>> effectPositions;
    float minTimeInterval = 0.0f; // seconds
    float maxTimeInterval = 0.0f;

    void Start() override;
    void EffectProduction();

private:
    void scheduleNext();
};

} // namespace vellorin
