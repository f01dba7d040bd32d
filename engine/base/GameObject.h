// A scene object: name, tag, active switch, transform and an ordered list of components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Transform.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/Value.h"

namespace vellorin {

class Component;
class World;

enum class SendOptions { DontRequireReceiver, RequireReceiver };

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Destroyed at the end of this frame, or once `delaySeconds` of game time have passed.
    void destroy(float delaySeconds = 0.0f);
    bool destroyPending() const { return destroyPending_; }
    // Removed at the end of this frame, itself or with an object it hangs below.
    bool goingAway() const;

    template <class T>
    T& addComponent();
    Component& addComponent(const TypeInfo& type);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls `operation` on every component of this object that has one. Missing receivers are
    // logged only when required. Returns how many components received it.
    int sendMessage(std::string_view operation, const Value& argument = {},
                    SendOptions options = SendOptions::DontRequireReceiver);

    const LifeToken& lifeToken() const { return life_; }
    std::uint64_t sequence() const { return sequence_; }

private:
    friend class Transform;
    friend class World;
    friend class Component;

    void attach(std::unique_ptr<Component> component, const TypeInfo& type);
    void parentChanged();
    void refreshActiveInHierarchy();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool registered_ = false; // visible to look-ups and the frame loop
    std::uint64_t sequence_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken life_;
};

template <class T>
T& GameObject::addComponent() {
    const TypeInfo* type = TypeRegistry::global().find(typeid(T));
    if (!type) type = &TypeRegistry::global().add<T>(TypeRegistry::plainName(typeid(T)));
    return static_cast<T&>(addComponent(*type));
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* found = dynamic_cast<T*>(c.get())) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* here = getComponent<T>()) return here;
    for (Transform* child : transform_.children())
        if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* found = t->gameObject().getComponent<T>()) return found;
    return nullptr;
}

} // namespace vellorin
