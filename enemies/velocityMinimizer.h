// Takes the momentum out of a rigid body: `off` holds it still (kinematic) and 0.3 s later `on` hands it
// back to the physics. Sent as a message or a delayed call; nothing happens per frame.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class Rigidbody;

class velocityMinimizer : public Component {
public:
    static void describe(Describe<velocityMinimizer>& d);

    static constexpr float holdSeconds = 0.3f;

    void off();
    void on();

private:
    Rigidbody* body(const char* operation);
};

} // namespace vellorin
