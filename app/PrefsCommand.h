// `vellorin prefs dump | get KEY | set KEY int|string VALUE`: look at and mend a save by hand.
#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace vellorin {

int runPrefsCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace vellorin
