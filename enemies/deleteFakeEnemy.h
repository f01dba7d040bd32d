// A stand-in enemy that only "Level8" keeps: every other scene removes it as it starts.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class deleteFakeEnemy : public Component {
public:
    static void describe(Describe<deleteFakeEnemy>& d);

    Ref<GameObject> myFake;

    void Start() override;
};

} // namespace vellorin
