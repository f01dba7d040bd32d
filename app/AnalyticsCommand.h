// `vellorin analytics [--data-dir DIR]`: what the analytics store beside the save holds, as the events counted
// by name and the mission funnel (how often each mission was started, paused, failed and completed).
#pragma once

#include <ostream>
#include <string>

#include "app/CommandLine.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin {

std::string analyticsReport(const AnalyticsRead& read);
int runAnalyticsCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace vellorin
