#include "app/gl/GlAdaptiveScale.h"

#include <algorithm>
#include <cmath>

namespace vellorin {
namespace {

float onStep(float scale) { return std::round(scale / GlAdaptiveScale::step) * GlAdaptiveScale::step; }

} // namespace

void GlAdaptiveScale::frameTook(double seconds) {
    if (!(seconds > 0.0)) return;
    if (seconds > stallSeconds) {
        *this = GlAdaptiveScale{};
        return;
    }
    if (seconds > budgetSeconds) {
        calmFrames_ = 0;
        calmSeconds_ = 0.0;
        if (++overFrames_ >= 2 || seconds > farOverSeconds) drop(seconds);
        return;
    }
    overFrames_ = 0;
    calmSeconds_ += seconds;
    if (++calmFrames_ < framesToRise) return;
    if (calmSeconds_ < roomySeconds * framesToRise) scale_ = std::min(1.0f, onStep(scale_ + step));
    calmFrames_ = 0;
    calmSeconds_ = 0.0;
}

// The pixels shaded go with the square of the scale; the whole frame time is taken as their cost, which asks too
// little of a drop when much of the frame is something else, so a frame still over the budget drops it again.
void GlAdaptiveScale::drop(double seconds) {
    overFrames_ = 0;
    const float wanted = scale_ * static_cast<float>(std::sqrt(aimSeconds / seconds));
    const float stepped = std::floor(wanted / step + 1e-3f) * step;
    scale_ = std::max(lowest, onStep(std::min(stepped, scale_ - step)));
}

} // namespace vellorin
