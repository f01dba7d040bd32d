// Pointer press and release turned into per-object events through ray casts.
#include "engine/physics/ColliderPointer.h"

#include <utility>

#include "engine/base/Component.h"
#include "engine/base/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace vellorin {

ColliderPointer& ColliderPointer::of(World& world) {
    if (auto* existing = world.service<ColliderPointer>()) return *existing;
    return world.addService(std::make_unique<ColliderPointer>(world));
}

// Only queued here; the ray is cast in deliverPointerEvents, against the world as it is then.
void ColliderPointer::press(const Ray& ray) { pending_.push_back({true, ray}); }

void ColliderPointer::release(const Ray& ray) { pending_.push_back({false, ray}); }

void ColliderPointer::deliverPointerEvents(World&) {
    // The queue is emptied before any hook runs. A hook that calls press or release adds to the
    // new queue, which waits for the next delivery and leaves this loop undisturbed.
    const std::vector<Pending> batch = std::exchange(pending_, {});
    for (const Pending& p : batch) p.press ? handlePress(p.ray) : handleRelease(p.ray);
}

void ColliderPointer::handlePress(const Ray& ray) {
    const auto hit = PhysicsWorld::of(world_).raycast(ray);
    // A miss clears the held object, so the release that follows sends nothing.
    pressed_ = hit ? hit->gameObject : Ref<GameObject>();
    if (GameObject* object = pressed_.get()) notify(*object, &Component::OnMouseDown);
}

void ColliderPointer::handleRelease(const Ray& ray) {
    // Cleared before the hooks run, so pressedObject() is already null inside OnMouseUp.
    const Ref<GameObject> pressed = std::exchange(pressed_, {});
    if (!pressed) return;
    notify(*pressed, &Component::OnMouseUp);
    const auto hit = PhysicsWorld::of(world_).raycast(ray);
    // The handle is tested again because OnMouseUp may have destroyed the object.
    if (pressed && hit && hit->gameObject == pressed) notify(*pressed, &Component::OnMouseUpAsButton);
}

void ColliderPointer::notify(GameObject& object, void (Component::*hook)()) {
    std::vector<Ref<Component>> targets;
    // Hooks may add or remove components, so the handles are taken first: an added component
    // misses this event, and a destroyed one reads as null.
    for (const auto& component : object.components()) targets.emplace_back(component.get());
    for (const Ref<Component>& target : targets)
        if (Component* component = target.get(); component && component->isActiveAndEnabled()) (component->*hook)();
}

} // namespace vellorin
