// `vellorin bench --window [--seconds S] [SCENE]...`: what each scene costs to draw in a visible 1280 x 720
// window on this machine. Each scene is played on a fresh save for S seconds of game time (12 unless told) at
// 1/60 s a frame, the QA bot playing the missions until their result; the GPU is waited for after each drawing
// pass so every pass is charged its own work. One row per scene, and a mission's frames through the scope in a
// row of their own: frames, p50 and p99 of the frame time, frames per second, and the mean split between
// simulation (everything but drawing) and the passes (shadow map, scenes, image effects, interface, present).
// Without a display it starts a private X server.
#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace vellorin {

int runWindowBench(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace vellorin
