// Delayed calls: a component's own operation by name, due when the game clock reaches request time + delay,
// run on a later frame than the one that asked. Calls of one name pile up; cancelling a name drops them all.
// The queue holds handles, so calls die with their component.
#pragma once

#include <cstdint>
#include <queue>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace vellorin {

class Component;

class Scheduler {
public:
    // More calls than this in one frame is a runaway chain; the rest wait for the next frame.
    static constexpr std::size_t maxCallsPerFrame = 100000;

    void request(Component& target, std::string operation, double dueTime, std::uint64_t frame);
    void cancel(Component& target, const std::string& operation);
    void cancelAll(Component& target);
    // Runs every call that is due at `now` and was requested before `frame`.
    void runDue(double now, std::uint64_t frame);
    std::size_t pendingCount() const { return queue_.size(); }
    void clear();

private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::uint64_t frame;
        std::uint32_t epoch;
        Ref<Component> target;
        std::string operation;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    bool stillWanted(const Entry& entry) const;
    void settle(const Entry& entry);

    std::priority_queue<Entry, std::vector<Entry>, Later> queue_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace vellorin
