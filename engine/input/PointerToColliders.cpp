/*
 * Each frame, the pointer events gathered by Input are filtered down to one held pointer, whose
 * press and release are cast as rays into ColliderPointer. While that pointer is held, presses of
 * others are skipped, and so are their releases.
 */
#include "engine/input/PointerToColliders.h"

#include <memory>

#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/physics/ColliderPointer.h"
#include "engine/render/Camera.h"

namespace vellorin {

PointerToColliders& PointerToColliders::of(World& world) {
    if (auto* existing = world.service<PointerToColliders>()) return *existing;
    return world.addService(std::make_unique<PointerToColliders>());
}

void PointerToColliders::sampleInput(World& world) {
    using Type = Input::PointerEvent::Type;
    for (const Input::PointerEvent& e : Input::of(world).pointerEvents()) {
        const bool press = e.type == Type::Down && !held_;
        const bool release = (e.type == Type::Up || e.type == Type::Cancel) && held_ == e.pointerId;
        if (!press && !release) continue;
        // Updated before the camera check, so a release with no main camera still frees the hold
        // for the next press.
        held_ = press ? std::optional<int>(e.pointerId) : std::nullopt;
        Camera* camera = Camera::main(world);
        if (!camera) continue; // no main camera: nothing on screen can be pressed
        const Ray ray = camera->ScreenPointToRay(e.position);
        if (press) ColliderPointer::of(world).press(ray);
        else ColliderPointer::of(world).release(ray);
    }
}

} // namespace vellorin
