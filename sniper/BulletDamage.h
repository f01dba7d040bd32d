// An enemy soldier's bullet: a small physical body that faces the player when it first runs (the soldier
// gives it its push), chips concrete and red rock where it lands, tells a struck prisoner, and is gone
// after its first contact. It never hurts the player; player damage comes from the health decreasers.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"

namespace vellorin {

class BulletDamage : public Component {
public:
    static void describe(Describe<BulletDamage>& d);

    float damageAmount = 10.0f; // sent to a struck prisoner
    TemplateRef concreteHit;    // chips on "Concrete"
    TemplateRef redRockHit;     // dust on "RedRock"

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
};

} // namespace vellorin
