// A run without a window: the frame loop at a fixed 1/60 s, for tests, the QA bot and quick checks.
#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace vellorin {

// Returns the process exit status: 0 when the run finished, 1 when the content could not be loaded, the input
// script (--script) could not be read or parsed, the recording (--record) could not be written, or, with
// --autoplay, the mission gave no result (or the scene holds no mission and no length was given).
int runHeadless(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace vellorin
