/*
 * Turns recorded analytics into a text report: events counted by name, then a table of how the
 * missions went. runAnalyticsCommand locates and reads the file, then gives the result to
 * analyticsReport, which lets countEvents and printFunnel write in turn into one string. Failures
 * go to the error stream with exit code 1, the report to the output stream with 0.
 */
#include "app/AnalyticsCommand.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/SceneVocabulary.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {
namespace {

// Sizes the table and bounds the loop over event names. scenes::missionNumber must stay within 1
// to 9, since its result minus one indexes the array unchecked.
constexpr int missions = 9;

struct Funnel {
    int started = 0;
    int paused = 0;
    int failed = 0;
    int completed = 0;
};

void countEvents(const AnalyticsRead& read, std::ostream& out) {
    std::map<std::string, int> byName;
    std::set<std::string> runs;
    for (const AnalyticsEvent& e : read.events) {
        ++byName[e.name];
        runs.insert(e.runId);
    }
    std::vector<std::pair<std::string, int>> sorted(byName.begin(), byName.end());
    // The map delivers names in alphabetical order and the stable sort keeps that order among
    // equal counts: A 2, B 5, C 2 prints as B, A, C.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    out << read.events.size() << " events in " << runs.size() << (runs.size() == 1 ? " run" : " runs") << "\n";
    out << "events by name:\n";
    if (sorted.empty()) out << "  (none yet)\n";
    // Names are quoted so a trailing blank ("Quit game ") stays visible.
    for (const auto& [name, count] : sorted)
        out << std::setw(7) << count << "  " << nlohmann::json(name).dump() << "\n";
}

// A mission repeats its result event on every frame the result stands, so a result counts once per visit
// of the mission's screen; each pause is reported once and counts as it is.
std::array<Funnel, missions> funnelOf(const AnalyticsRead& read) {
    std::array<Funnel, missions> funnel{};
    for (const AnalyticsScreen& s : read.screens)
        if (auto n = scenes::missionNumber(s.buildIndex)) ++funnel[*n - 1].started;
    // A Mission1Failed event repeated over 200 frames of one screen view counts once; failing
    // again in a later view adds a second.
    std::set<std::tuple<std::string, int, std::string>> results; // run, screen view, event
    for (const AnalyticsEvent& e : read.events)
        for (int n = 1; n <= missions; ++n) {
            const std::string mission = "Mission" + std::to_string(n);
            Funnel& f = funnel[n - 1];
            if (e.name == mission + "Paused") ++f.paused;
            else if (e.name == mission + "Failed" || e.name == mission + "Completed") {
                // insert reports false for a key already present, which marks a repeat.
                if (!results.insert({e.runId, e.screenView, e.name}).second) continue;
                ++(e.name.ends_with("Failed") ? f.failed : f.completed);
            }
        }
    return funnel;
}

void printFunnel(const AnalyticsRead& read, std::ostream& out) {
    out << "mission funnel (a result once per visit of the mission):\n"
           "  mission  started   paused   failed  completed\n";
    int n = 1;
    for (const Funnel& f : funnelOf(read))
        out << std::setw(9) << n++ << std::setw(9) << f.started << std::setw(9) << f.paused << std::setw(9) << f.failed
            << std::setw(11) << f.completed << "\n";
}

} // namespace

std::string analyticsReport(const AnalyticsRead& read) {
    std::ostringstream out;
    countEvents(read, out);
    printFunnel(read, out);
    return out.str();
}

int runAnalyticsCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    const std::filesystem::path dir = line.dataDir ? std::filesystem::path(*line.dataDir) : defaultDataDir();
    const std::filesystem::path file = dir / analyticsFileName;
    // With an error code exists does not throw; a path that cannot be examined is reported as
    // having no analytics yet.
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        err << "vellorin: no analytics yet at " << file.string() << "\n";
        return 1;
    }
    const AnalyticsRead read = readAnalytics(file);
    if (!read.error.empty()) {
        err << "vellorin: cannot read the analytics: " << read.error << "\n";
        return 1;
    }
    out << "analytics: " << file.string() << "\n" << analyticsReport(read);
    return 0;
}

} // namespace vellorin
