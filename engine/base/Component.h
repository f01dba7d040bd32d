// The base of every behaviour attached to a game object. The engine calls the lifecycle hooks below in the
// order of an object's life; a game component overrides the ones it needs. Hooks carry the names the game's
// components are written against (Awake, Start, Update ...); the engine's own calls are lower camel case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace vellorin {

class GameObject;
class Transform;
class World;
struct TypeInfo;
struct Collision;
class Collider;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Removes this component from its object at the end of the frame, or after a delay on the game clock.
    void destroy(float delaySeconds = 0.0f);
    bool isActiveAndEnabled() const;
    // Its first run (Start) has happened.
    bool started() const { return started_; }

    // Delayed calls of this component's own operations, on the game clock.
    void invoke(std::string_view operation, float delaySeconds);
    void cancelInvoke(std::string_view operation);
    void cancelAllInvokes();
    bool isInvoking(std::string_view operation) const;

    // Calls one of this component's operations by name; false when it has none of that name.
    bool call(std::string_view operation, const Value& argument = {});

    template <class T>
    T* getComponent() const;

    const LifeToken& lifeToken() const { return life_; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // A component without a GUI of its own lands here once; GUI passes leave it out from then on.
    virtual void OnGUI() { drawsNoGui_ = true; }
    bool drawsNoGui() const { return drawsNoGui_; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Physics and pointer events on this object's colliders.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;

    struct PendingInvokes {
        std::uint32_t epoch = 0;
        std::uint32_t pending = 0;
    };

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool drawsNoGui_ = false;
    bool enableNotified_ = false; // OnEnable delivered and OnDisable not yet
    bool destroyPending_ = false;
    bool destroyed_ = false;
    std::unordered_map<std::string, PendingInvokes> invokes_;
    LifeToken life_;
};

} // namespace vellorin

#include "engine/base/GameObject.h"

namespace vellorin {
template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
} // namespace vellorin
