// The death of a soldier, on the dead body that replaces him: a death clip picked at random and held, the
// blood pool moved under the body, and the kill counted 4 s later — the only place kills are counted.
#pragma once

#include <vector>

#include "engine/anim/ClipRef.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class RandomDeathAnims : public Component {
public:
    static void describe(Describe<RandomDeathAnims>& d);

    std::vector<ClipRef> deathAnims;
    int RandomStaticAnim = 0; // the clip that was picked
    bool AddScore = true;     // a body made with this clear never counts as a kill
    bool isRagdoll = false;   // the body falls by physics, no clip
    Ref<GameObject> bloodSpreadPos0;
    Ref<GameObject> bloodSpreadPos1;
    Ref<GameObject> bloodSpreadGO;

    void Start() override;
    void AddScoreNow();

private:
    static constexpr float retryAfter = 0.5f; // seconds, while the controller's object is switched off

    void playDeathClip();
};

} // namespace vellorin
