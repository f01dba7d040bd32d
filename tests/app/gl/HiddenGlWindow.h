// The small hidden window whose GL context the in-process GL tests draw with, off screen.
#pragma once

#include <memory>
#include <string>

#include "app/GameWindow.h"

namespace vellorin::testing {

// Null, with `error` set, when this machine offers no OpenGL 3.3 window.
inline std::unique_ptr<GameWindow> openHiddenGlWindow(std::string& error) {
    GameWindow::Options options;
    options.hidden = true;
    options.width = 64;
    options.height = 64;
    return GameWindow::open(options, error);
}

} // namespace vellorin::testing
