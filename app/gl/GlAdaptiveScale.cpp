/*
 * Decides the next scale from one frame time. A stall resets everything, settling frames are
 * skipped, and after that a frame over budget may reach drop, while a full calm run may reach
 * climb. A frame over budget also restarts the calm run.
 */
#include "app/gl/GlAdaptiveScale.h"

#include <algorithm>
#include <cmath>

namespace vellorin {
namespace {

float stepBelow(float scale) {
    // Without the 1e-3, a scale already on a step could divide to just under a whole number and
    // lose a step.
    return std::floor(scale / GlAdaptiveScale::step + 1e-3f) * GlAdaptiveScale::step;
}

// The scale at which a frame that took `seconds` at `scale` would take `aim`.
float scaleFor(float scale, double seconds, double aim) {
    return stepBelow(scale * static_cast<float>(std::sqrt(aim / seconds)));
}

} // namespace

void GlAdaptiveScale::frameTook(double seconds) {
    if (!(seconds > 0.0)) return;
    if (seconds > stallSeconds) {
        *this = GlAdaptiveScale{};
        return;
    }
    if (settling_ > 0) {
        --settling_;
        return;
    }
    if (seconds > budgetSeconds) {
        startCalm();
        if (++overFrames_ >= 2 || seconds > farOverSeconds) drop(seconds);
        return;
    }
    overFrames_ = 0;
    calmSeconds_ += seconds;
    if (++calm_ < calmFrames) return;
    const double mean = calmSeconds_ / calm_;
    startCalm();
    if (mean < roomySeconds) climb(mean);
}

void GlAdaptiveScale::drop(double seconds) {
    overFrames_ = 0;
    // At full scale a 0.06 s frame gives sqrt(0.0283 / 0.06) = 0.687, so 0.65; the second term
    // makes it one step at least.
    scale_ = std::max(lowest, std::min(scaleFor(scale_, seconds, aimSeconds), stepBelow(scale_ - step)));
}

void GlAdaptiveScale::climb(double meanSeconds) {
    scale_ = std::min(1.0f, std::max(scaleFor(scale_, meanSeconds, roomySeconds), stepBelow(scale_ + step)));
}

void GlAdaptiveScale::startCalm() {
    calm_ = 0;
    calmSeconds_ = 0.0;
}

} // namespace vellorin
