/*
 * Holds delayed calls in a queue sorted by due time, then by order of request. Each component
 * keeps a slot per operation name with a pending count and an epoch. Cancelling raises the epoch
 * and leaves the queue alone; runDue compares epochs and discards stale entries as they surface.
 */
#include "engine/base/Scheduler.h"

#include "engine/base/Component.h"
#include "engine/base/Log.h"

namespace vellorin {

void Scheduler::request(Component& target, std::string operation, double dueTime, std::uint64_t frame) {
    auto& slot = target.invokes_[operation];
    ++slot.pending;
    queue_.push(Entry{dueTime, nextOrder_++, frame, slot.epoch, Ref<Component>(&target), std::move(operation)});
}

// A call queued at epoch 0 is dead once this raises the slot to 1, while a later request is stored
// with 1 and runs.
void Scheduler::cancel(Component& target, const std::string& operation) {
    auto it = target.invokes_.find(operation);
    if (it == target.invokes_.end()) return;
    ++it->second.epoch; // queued entries of the old epoch are skipped when they come up
    it->second.pending = 0;
}

void Scheduler::cancelAll(Component& target) {
    for (auto& [name, slot] : target.invokes_) {
        ++slot.epoch;
        slot.pending = 0;
    }
}

bool Scheduler::stillWanted(const Entry& entry) const {
    Component* target = entry.target.get();
    if (!target || target->destroyed_) return false;
    auto it = target->invokes_.find(entry.operation);
    return it != target->invokes_.end() && it->second.epoch == entry.epoch;
}

void Scheduler::settle(const Entry& entry) {
    Component* target = entry.target.get();
    if (!target) return;
    auto it = target->invokes_.find(entry.operation);
    if (it != target->invokes_.end() && it->second.epoch == entry.epoch && it->second.pending > 0) --it->second.pending;
}

void Scheduler::runDue(double now, std::uint64_t frame) {
    std::vector<Entry> notYet; // due, but asked for during this very frame
    std::size_t ran = 0;
    while (!queue_.empty() && queue_.top().due <= now) {
        if (ran == maxCallsPerFrame) {
            Log::error("more than " + std::to_string(maxCallsPerFrame) +
                       " delayed calls in one frame; the rest wait for the next frame");
            break;
        }
        // Copied out before the pop, because the call below may push new entries.
        Entry entry = queue_.top();
        queue_.pop();
        // A zero-delay call requested in frame 10 is held back here and runs in frame 11.
        // Requeuing it at once would make this loop meet it forever.
        if (entry.frame >= frame) {
            notYet.push_back(std::move(entry));
            continue;
        }
        if (!stillWanted(entry)) continue;
        // Counted off first, so the operation may request or cancel itself while running.
        settle(entry);
        ++ran;
        entry.target->call(entry.operation);
    }
    for (auto& entry : notYet) queue_.push(std::move(entry));
}

void Scheduler::clear() { queue_ = {}; }

} // namespace vellorin
