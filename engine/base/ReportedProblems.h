// The problems one component has logged, one bit each: a fault met every frame is told once, not every frame.
#pragma once

namespace vellorin {

class ReportedProblems {
public:
    // True the first time `problem` is met, and again the first time after it was cleared.
    bool first(unsigned problem) {
        const bool isNew = (bits_ & problem) == 0;
        bits_ |= problem;
        return isNew;
    }
    // The problems are gone; should they come back, they are told again.
    void clear(unsigned problems) { bits_ &= ~problems; }

private:
    unsigned bits_ = 0;
};

} // namespace vellorin
