// On the marker at the end of a scripted path: once the soldier carried along it comes within 3.7 units, he
// is handed from the path mover to his patrol behaviour and the marker's job is done.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class ActivateAI : public Component {
public:
    static void describe(Describe<ActivateAI>& d);

    Ref<GameObject> endPoint; // the soldier to hand over

    void Update() override;
};

} // namespace vellorin
