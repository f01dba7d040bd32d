// Stands in for the weapon kit's input controller in the desktop tests: like it, it has a "FirePressed" operation,
// which the controls call for Space; it notes when.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"

namespace vellorin::testing {

class FireProbe : public Component {
public:
    static void describe(Describe<FireProbe>& d) { d.op<&FireProbe::FirePressed>("FirePressed"); }
    std::vector<double> pressedAt; // real seconds since start-up
    void FirePressed() { pressedAt.push_back(world().time().realtimeSinceStartup); }
    std::size_t presses() const { return pressedAt.size(); }
};

} // namespace vellorin::testing
