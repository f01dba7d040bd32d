// The store's turntable: it turns the item models slowly, and fast for a moment after the player pages to
// another item (the store leaves "rotaterInt" at 1 for that; the turntable puts it back to 0).
#pragma once

#include <glm/vec3.hpp>

#include "core/MissionState.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class rotater : public Component {
public:
    static void describe(Describe<rotater>& d);

    static inline Ref<rotater>& instance = MissionState::current().turntable; // the turntable that started last

    glm::vec3 RotationSpeed{0.0f, 15.0f, 0.0f}; // degrees per second about the object's own axes

    // How long the fast spin lasts after the last page turn, and how much faster it turns.
    static constexpr float fastSpinSeconds = 0.4f;
    static constexpr float fastSpinFactor = 60.0f;

    void Start() override;
    void Update() override;

    // Ends the fast spin: "rotaterInt" back to 0.
    void itsfalse();
    // A page turn just happened: the fast spin runs on for its full time from now.
    void browsed();
};

} // namespace vellorin
