/*
 * Each scope reads a steady clock when made and again when destroyed, and adds the difference to
 * its pass's running total.
 */
#include "app/gl/GlPassTimes.h"

#include <epoxy/gl.h>

namespace vellorin {

GlPassTimes::Scope::Scope(GlPassTimes& times, GlPass pass)
    : times_(times), pass_(pass), start_(std::chrono::steady_clock::now()) {}

GlPassTimes::Scope::~Scope() {
    if (times_.waitEachPass_) glFinish();
    times_.seconds_[static_cast<std::size_t>(pass_)] +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

} // namespace vellorin
