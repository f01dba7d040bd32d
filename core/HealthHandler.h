// The hitting component of a health decreaser: each time it is switched on it deals one hit, to the armour
// while the armour hits counter is not negative, then to health. It switches itself off a second later, so
// the next hit needs the decreaser switched on again.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;
class Text;

class HealthHandler : public Component {
public:
    static void describe(Describe<HealthHandler>& d);

    Ref<GameObject> bloodTextureGO; // shown on every health hit
    Ref<GameObject> healthBarWidth;
    Ref<GameObject> ArmourBarWidth;
    Ref<Text> armourHealthText;
    bool IhaveArmour = false;
    int armourHitsRemaining = 0;
    float ArmourSubtractFactor = 0.0f;
    float HealthSubtractFactor = 0.166f;
    AudioClipPtr vestGetHit;
    AudioClipPtr playerGetHit;
    Ref<GameObject> increaseHealthBtn;
    Ref<GameObject> lowHealthSound;

    void OnEnable() override;
    void Start() override;

    void HitArmour();
    void HitPlayer();
    void DisableMe() { setEnabled(false); }
};

} // namespace vellorin
