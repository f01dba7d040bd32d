// Pointer press and release on objects with colliders. The input layer hands over the pointer's ray at a
// press and at the release (from the camera through the screen point); the events reach the components in
// the frame's pointer phase, in the order they were handed over:
//   OnMouseDown       on the object whose collider the press ray hits first;
//   OnMouseUp         on that same object at the release, wherever the release ray points;
//   OnMouseUpAsButton after it, only when the release ray hits that same object again.
#pragma once

#include <vector>

#include "engine/base/Ray.h"
#include "engine/base/Ref.h"
#include "engine/base/Service.h"

namespace vellorin {

class Component;
class GameObject;

class ColliderPointer : public Service {
public:
    static ColliderPointer& of(World& world);
    explicit ColliderPointer(World& world) : world_(world) {}

    void press(const Ray& ray);
    void release(const Ray& ray);

    // The object held by the current press, if any.
    GameObject* pressedObject() const { return pressed_.get(); }

    void deliverPointerEvents(World& world) override;

private:
    struct Pending {
        bool press;
        Ray ray;
    };

    void handlePress(const Ray& ray);
    void handleRelease(const Ray& ray);
    static void notify(GameObject& object, void (Component::*hook)());

    World& world_;
    std::vector<Pending> pending_;
    Ref<GameObject> pressed_;
};

} // namespace vellorin
