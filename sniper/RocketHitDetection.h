// A tank's rocket: explodes where it touches something; touching the player is a lethal hit shown on the
// tank blood overlay. Whatever it touches, it is gone 5 s after it first runs.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"

namespace vellorin {

class RocketHitDetection : public Component {
public:
    static void describe(Describe<RocketHitDetection>& d);

    Ref<GameObject> target;                    // the object named "Player"
    Ref<GameObject> OnScreenBloodEffectTankGO; // the object named "OnScreenBloodEffectTank"
    TemplateRef explosionPrefab;

    static constexpr float lifeSeconds = 5.0f;
    static constexpr float afterPlayerHitSeconds = 0.3f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void hitPlayer();
};

} // namespace vellorin
