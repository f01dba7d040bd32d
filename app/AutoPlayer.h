// The bot behind --autoplay: plays the way someone at the desk would, through the same controls a player uses.
// It looks around with mouse drags, fires with Space, turns the wheel to zoom the scope in, looks and fires
// again, zooms back out, and starts over every `period` seconds:
//
//   0.2 - 1.0 s  drag from right of the centre to the centre       (look)
//   1.4 s        Space                                               (fire)
//   2.0 s        wheel 6 notches up                                  (zoom in)
//   2.4 - 3.4 s  drag a little to the right                          (aim through the scope)
//   3.6 s        Space
//   5.0 s        wheel 6 notches down                                (zoom out)
//   5.6 s        Space
//
// Times are seconds since the bot started; with fixed frame steps the same run gives the same pictures.
#pragma once

#include <glm/vec2.hpp>

#include "engine/base/Screen.h"

namespace vellorin {

class DesktopControls;

class AutoPlayer {
public:
    static constexpr double period = 8.0;

    explicit AutoPlayer(DesktopControls& controls) : controls_(controls) {}

    // Plays everything due up to `seconds`, on a screen of this size.
    void update(double seconds, const Screen& screen);

private:
    struct Drag {
        double start, end;
        glm::vec2 from, to; // fractions of the screen, origin bottom left
    };

    void playMoments(double from, double to);
    void drag(const Drag& d, double before, double now);

    DesktopControls& controls_;
    Screen screen_;
    double last_ = -1.0;
};

} // namespace vellorin
