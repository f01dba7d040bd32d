/*
 * Freezes a body by making it kinematic and schedules the release by name, so the strings in
 * describe and invoke must match.
 */
#include "enemies/velocityMinimizer.h"

#include <string>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"

namespace vellorin {

void velocityMinimizer::describe(Describe<velocityMinimizer>& d) {
    d.op<&velocityMinimizer::off>("off").op<&velocityMinimizer::on>("on");
}

Rigidbody* velocityMinimizer::body(const char* operation) {
    auto* found = getComponent<Rigidbody>();
    if (!found)
        Log::warning("velocityMinimizer on \"" + gameObject().name() + "\": no Rigidbody for \"" + operation + "\"");
    return found;
}

void velocityMinimizer::off() {
    if (Rigidbody* rb = body("off")) rb->isKinematic = true;
    // Scheduled even when no body was found, so a missing Rigidbody is normally warned about
    // twice, once per operation.
    invoke("on", holdSeconds);
}

void velocityMinimizer::on() {
    if (Rigidbody* rb = body("on")) rb->isKinematic = false;
}

} // namespace vellorin
