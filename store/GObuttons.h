// The handler of the store's 3D buttons (objects with a collider). Only the not-enough-coins dialogue's
// "CancelBtn" does anything: released over itself, it closes the dialogue through the store's controller.
#pragma once

#include "engine/base/Component.h"

namespace vellorin {

class GObuttons : public Component {
public:
    static void describe(Describe<GObuttons>& d);

    void OnMouseUpAsButton() override;
};

} // namespace vellorin
