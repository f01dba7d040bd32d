// Stands in for the weapon kit's input controller in the desktop tests: the controls find it by its type's name,
// "FPSInputController", and it notes when fire was pressed.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"

namespace vellorin::testing {

class FPSInputController : public Component {
public:
    static void describe(Describe<FPSInputController>& d) { d.op<&FPSInputController::FirePressed>("FirePressed"); }
    std::vector<double> pressedAt; // real seconds since start-up
    void FirePressed() { pressedAt.push_back(world().time().realtimeSinceStartup); }
    std::size_t presses() const { return pressedAt.size(); }
};

} // namespace vellorin::testing
