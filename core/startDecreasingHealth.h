// Switches a health decreaser on `timer` seconds after the first shot, then removes its own object.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;

class startDecreasingHealth : public Component {
public:
    static void describe(Describe<startDecreasingHealth>& d);

    Ref<GameObject> decreaser;
    float timer = 2.0f; // seconds after the first shot

    void Update() override;
    void StartDec();
};

} // namespace vellorin
