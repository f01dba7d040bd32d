// The tank rocket's drive: it turns to the player and flies straight at the player's current position at
// 30 units/s, re-aiming every frame and never flying past. What happens on contact is the rocket's hit.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class RocketPropeller : public Component {
public:
    static void describe(Describe<RocketPropeller>& d);

    Ref<GameObject> targetPlayer; // the object named "Player", found when the rocket first runs

    static constexpr float speed = 30.0f; // units per second

    void Start() override;
    void Update() override;

private:
    bool reported_ = false;
};

} // namespace vellorin
