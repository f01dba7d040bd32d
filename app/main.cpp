// vellorin: the game's command line. Headless runs and the saved-preference tools work everywhere; the window
// needs a display; screenshots use a hidden window, or draw off screen when there is no display.
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AnalyticsCommand.h"
#include "app/BenchCommand.h"
#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/DesktopRun.h"
#include "app/HeadlessRun.h"
#include "app/NavBakeCommand.h"
#include "app/PrefsCommand.h"
#include "app/StillsCommand.h"
#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"

using namespace vellorin;

namespace {

// Where this run keeps its saves, as --help tells it; a user with no home folder gets the rule instead.
std::string saveFolder(const CommandLine& line) {
    if (line.dataDir) return *line.dataDir;
    try {
        return defaultDataDir().string();
    } catch (const std::runtime_error& e) {
        return std::string("none: ") + e.what();
    }
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line;
    try {
        line = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::cerr << "vellorin: " << e.what() << "\n" << CommandLine::usage();
        return 2;
    }
    if (line.verbose) Log::setMinimumEchoLevel(LogLevel::Debug);
    switch (line.mode) {
    case CommandLine::Mode::Help: std::cout << CommandLine::help(saveFolder(line)); return 0;
    case CommandLine::Mode::Version: std::cout << "vellorin " << VELLORIN_VERSION << "\n"; return 0;
    case CommandLine::Mode::Prefs: return runPrefsCommand(line, std::cout, std::cerr);
    case CommandLine::Mode::Check: return runContentCheck(line, std::cout, std::cerr);
    case CommandLine::Mode::Bake: return runNavBake(line, std::cout, std::cerr);
    case CommandLine::Mode::Stills: return runStills(line, std::cout, std::cerr);
    case CommandLine::Mode::Bench: return runBench(line, std::cout, std::cerr);
    case CommandLine::Mode::Analytics: return runAnalyticsCommand(line, std::cout, std::cerr);
    case CommandLine::Mode::Headless: return runHeadless(line, std::cout, std::cerr);
    case CommandLine::Mode::Screenshot: return runScreenshot(line, std::cout, std::cerr);
    case CommandLine::Mode::Play: break;
    }
    return runWindowed(line, std::cout, std::cerr);
}
