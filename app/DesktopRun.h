// The game with a real screen: `vellorin` plays in a window at the real frame rate, and `vellorin --screenshot`
// draws a scene off a hidden window at a fixed 1/60 s a frame and saves the last frame as a PNG. Both start the
// world the way the headless runner does, then plug in the OpenGL drawing, the font and (in the window) the sound
// and the system's browser and clipboard.
#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace vellorin {

// Exit status: 0 when the player closed the window, 1 when there is no display, no OpenGL 3.3 or no usable content.
int runWindowed(const CommandLine& line, std::ostream& out, std::ostream& err);
// Exit status: 0 when the picture was written, 1 otherwise (the message says why).
int runScreenshot(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace vellorin
