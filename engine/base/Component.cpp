/*
 * Carries a component's requests to the world and scheduler, which it reaches through its owner,
 * and looks its operations up by name in its type. Both owner_ and type_ must therefore be set
 * before these calls are used.
 */
#include "engine/base/Component.h"

#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes and no hook runs.
    if (!owner_->activeInHierarchy()) return;
    if (enabled) {
        world().componentActivated(*this);
    } else if (enableNotified_) {
        // Cleared before the hook, so that OnDisable is not delivered twice if the hook toggles
        // this component again.
        enableNotified_ = false;
        OnDisable();
    }
}

void Component::destroy(float delaySeconds) { world().scheduleDestroy(*this, delaySeconds); }

void Component::invoke(std::string_view operation, float delaySeconds) {
    if (!type_->op(operation)) {
        Log::error("delayed call of \"" + std::string(operation) + "\": " + type_->name + " on \"" + owner_->name() +
                   "\" has no such operation");
        return;
    }
    World& w = world();
    // The due time is absolute: a delay of 0.5 requested at 12 s is due at 12.5.
    w.scheduler().request(*this, std::string(operation), w.time().time + delaySeconds, w.time().frameCount);
}

void Component::cancelInvoke(std::string_view operation) { world().scheduler().cancel(*this, std::string(operation)); }

void Component::cancelAllInvokes() { world().scheduler().cancelAll(*this); }

bool Component::isInvoking(std::string_view operation) const {
    auto it = invokes_.find(std::string(operation));
    return it != invokes_.end() && it->second.pending > 0;
}

// Returns false both for an unknown name, silently, and for an unfit argument, which is logged.
bool Component::call(std::string_view operation, const Value& argument) {
    const OpInfo* op = type_->op(operation);
    if (!op) return false;
    if (!op->call(*this, argument)) {
        Log::error("operation \"" + std::string(operation) + "\" of " + type_->name + " on \"" + owner_->name() +
                   "\" cannot take the value it was sent");
        return false;
    }
    return true;
}

} // namespace vellorin
