// `vellorin check`: builds every scene of the build order (or the named ones) and every template without running
// anything, and lists each problem with its file, object and field: bad files, unknown types and fields, broken
// references, tags that are not the game's, and object names a component needs that the scene lacks. Exit
// status 1 when anything is wrong.
#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace vellorin {

int runContentCheck(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace vellorin
