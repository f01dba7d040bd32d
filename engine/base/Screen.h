// The screen the game draws to, in pixels. The window (or a headless run) sets it; cameras, the canvas
// and the immediate GUI read it. Screen points have their origin bottom left, as touches report them.
#pragma once

namespace vellorin {

struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
};

} // namespace vellorin
