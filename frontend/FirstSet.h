// A wake-up volume: whatever enters this object's trigger switches its two enemies on.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class FirstSet : public Component {
public:
    static void describe(Describe<FirstSet>& d);

    Ref<GameObject> enemy1;
    Ref<GameObject> enemy2;
    bool isTrigger = false; // cleared at start; nothing reads it

    void Start() override { isTrigger = false; }
    void OnTriggerEnter(Collider& other) override;
};

} // namespace vellorin
