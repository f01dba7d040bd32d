// A reinforcement wave's trigger object, paced by the enemies still standing: "First 3 Instantiater" fires at
// 6 or fewer, "second 3 Instantiater" at 4 or fewer. Firing wakes the wave and the next trigger, then the
// trigger object goes. A trigger under any other name never fires.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class SoldierActivation : public Component {
public:
    static void describe(Describe<SoldierActivation>& d);

    std::vector<Ref<GameObject>> enemiesFirstActivation; // the wave
    Ref<GameObject> nextInstantiator;                    // the next wave's trigger object

    void Start() override;
    void Update() override;

private:
    int enemiesAllowed() const; // the count at or below which this trigger fires; negative never
    bool fired_ = false;
};

} // namespace vellorin
