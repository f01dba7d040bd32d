// `vellorin bench [--content DIR]`: a machine's measure of the game. It runs the mission-frame world (200 soldiers
// on their routes, app/MissionFrame.h) and the first mission with the QA bot playing it, headless, and prints one
// row each: frame p50 and p99, load time, and how many times faster than real time the run went.
#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace vellorin {

int runBench(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace vellorin
