// A component some helicopter objects carry in the scenes; it has no behaviour of its own.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class HeliDestroy : public Component {
public:
    static void describe(Describe<HeliDestroy>&) {}
};

} // namespace vellorin
