// Hands the primary pointer (the mouse, or the first finger down) to the collider pointer events: a press
// and its release become rays from the main camera through the screen point. Added after Input, so it sees
// the pointer events of the same frame.
#pragma once

#include <optional>

#include "engine/base/Service.h"

namespace vellorin {

class PointerToColliders : public Service {
public:
    static PointerToColliders& of(World& world);

    void sampleInput(World& world) override;

private:
    std::optional<int> held_; // the pointer whose press was handed over
};

} // namespace vellorin
