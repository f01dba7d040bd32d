/*
 * Keeps an object's identity, components and effective active state in step with its world. A
 * rename or retag is passed to the world once the object is registered. Switching or reparenting
 * recomputes the effective state from this object downwards and turns changes into activation or
 * OnDisable. Callbacks and message receivers may alter the tree or the component list, so those
 * walks use indexes or weak handles instead of iterators.
 */
#include "engine/base/GameObject.h"

#include <algorithm>
#include <utility>

#include "engine/base/Component.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {
namespace {

// A message that sends a message that sends ... deeper than this is a loop in the content; cut it.
constexpr int maxMessageDepth = 64;
int messageDepth = 0;

} // namespace

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children are owned by the world's list, not by their parent; only the links go here.
    if (transform_.parent()) std::erase(transform_.parent()->children_, &transform_);
    for (Transform* child : transform_.children()) child->parent_ = nullptr;
}

void GameObject::setName(std::string name) {
    if (name == name_) return;
    std::string old = std::exchange(name_, std::move(name));
    if (registered_) world_->reindexName(*this, old);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::exchange(tag_, std::move(tag));
    if (registered_) world_->reindexTag(*this, old);
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::destroy(float delaySeconds) { world_->scheduleDestroy(*this, delaySeconds); }

// Climbs from the object itself to the root, so one pending ancestor is enough.
bool GameObject::goingAway() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject().destroyPending()) return true;
    return false;
}

Component& GameObject::addComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.create();
    Component& ref = *component;
    attach(std::move(component), type);
    return ref;
}

// Owner and type are set before the component is listed or activated, so code run by the
// activation can rely on both. An unregistered object just stores the component.
void GameObject::attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    component->owner_ = this;
    component->type_ = &type;
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (registered_) {
        world_->behaviours_.emplace_back(&ref);
        if (activeInHierarchy_) world_->componentActivated(ref);
    }
}

int GameObject::sendMessage(std::string_view operation, const Value& argument, SendOptions options) {
    // The outermost message runs at depth 0, so 64 may be nested and the 65th is refused before
    // any receiver is called.
    if (messageDepth >= maxMessageDepth) {
        Log::error("message \"" + std::string(operation) + "\" to \"" + name_ + "\" cut: messages nested over " +
                   std::to_string(maxMessageDepth) + " deep");
        return 0;
    }
    // Receivers may add or remove components; walk handles taken before the first call.
    std::vector<Ref<Component>> receivers;
    // Components added by a receiver miss this message, and ones destroyed meanwhile read as null
    // below and are skipped.
    for (const auto& c : components_)
        if (c->type().op(operation)) receivers.emplace_back(c.get());
    ++messageDepth;
    int delivered = 0;
    for (const auto& receiver : receivers)
        if (receiver && receiver->call(operation, argument)) ++delivered;
    --messageDepth;
    if (delivered == 0 && options == SendOptions::RequireReceiver)
        Log::error("message \"" + std::string(operation) + "\" to \"" + name_ + "\" has no receiver");
    return delivered;
}

void GameObject::parentChanged() { refreshActiveInHierarchy(); }

// An object is effectively active only if its own switch is on and its parent is effectively
// active. Under an inactive parent, setActive(true) therefore changes activeSelf_ but triggers no
// callback.
void GameObject::refreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool active = registered_ && !world_->tearingDown_ && activeSelf_ &&
                        (!parent || parent->gameObject().activeInHierarchy_);
    // No change here means none for the descendants either, so the walk stops.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (active) {
            world_->componentActivated(c);
        } else if (c.enableNotified_) {
            // Cleared before the call, so a nested switch from inside OnDisable cannot notify this
            // component twice.
            c.enableNotified_ = false;
            c.OnDisable();
        }
        if (active != activeInHierarchy_) return; // a callback switched us again; it has done the rest
    }
    // Handles are taken because a child's callbacks may reparent or destroy its siblings.
    std::vector<Ref<GameObject>> children;
    for (Transform* child : transform_.children()) children.emplace_back(&child->gameObject());
    for (auto& child : children)
        if (child) child->refreshActiveInHierarchy();
}

} // namespace vellorin
