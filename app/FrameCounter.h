// The `--fps` read-out: frames per second and the mean frame time over the last half second, in a small dark
// box near a corner of the window, clear of the interface's words and buttons (the bottom right first). It changes twice a second, so it stays readable and costs
// nothing to lay out the frames in between.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Screen.h"
#include "engine/ui/DrawList.h"

namespace vellorin {

class FontMetrics;

class FrameCounter {
public:
    static constexpr double window = 0.5; // seconds a reading covers

    // Notes a frame that ended at `now` (seconds of real time), its 3D view drawn at `sceneScale` of the width and
    // height; true when the reading changed.
    bool frameEnded(double now, float sceneScale = 1.0f);
    // "fps 58.8  17.0 ms" once a reading is there ("fps 31.0  32.3 ms  3D 60%" with the 3D view drawn smaller),
    // "fps --" before: the box shows from the first frame, however fast or slow the first half second goes.
    const std::string& reading() const { return reading_; }
    // The reading in its box, placed for `screen` clear of the words, small boxes and small pictures of
    // `interface` (captions, read-outs, buttons, icons): in the bottom-right corner, or right above what is in the
    // way there, else likewise from the bottom-left, top-right and top-left corners, each within its half of the
    // screen; in the bottom-right corner when nothing is clear. Bars, backdrops and masks may lie under it.
    DrawList drawList(const Screen& screen, const FontMetrics& metrics,
                      const std::vector<const DrawList*>& interface = {}) const;

private:
    bool started_ = false;
    double windowStart_ = 0.0;
    int frames_ = 0;
    std::string reading_ = "fps --";
};

} // namespace vellorin
