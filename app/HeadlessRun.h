// A run without a window: the frame loop at a fixed 1/60 s, for tests, the QA bot and quick checks.
#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace vellorin {

// Returns the process exit status: 0 when the run finished, 1 when the content could not be loaded or the
// input script (--script) could not be read or parsed.
int runHeadless(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace vellorin
