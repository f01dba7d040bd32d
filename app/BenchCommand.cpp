/*
 * Times two headless runs, a seeded crowd of soldiers and Level1 played by the bot, or hands over
 * to the window bench when asked. Each run fills a Row with its load time, its frame percentiles,
 * and the game time against the wall time its frames took. Both runs finish before the table is
 * written, so a content error in either one prints its message and no half table.
 */
#include "app/BenchCommand.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/MissionFrame.h"
#include "app/StartUp.h"
#include "app/WindowBench.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"
#include "qa/MissionBot.h"
#include "qa/MissionWatch.h"

namespace vellorin {

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The soldier count, the layout seed and the frame count are fixed, so results from different
// machines measure the same work.
constexpr int kMissionFrameSoldiers = 200;
constexpr int kMissionFrameFrames = 1200;
constexpr int kLevel1FrameLimit = 120 * 60; // the bot wins in well under two minutes of play

struct Row {
    std::string what;
    Percentiles frame;
    double load = 0;      // s
    double played = 0;    // s of game time
    // The sum of the frame times alone; loading is kept apart in `load`.
    double took = 0;      // s of wall time for the frames
};

Row missionFrame() {
    Row row{"mission frame (" + std::to_string(kMissionFrameSoldiers) + " soldiers)", {}, 0, 0, 0};
    const auto start = Clock::now();
    MissionFrame frame(MissionFrameLayout::seeded(kMissionFrameSoldiers, 7), false);
    row.load = since(start);
    std::vector<double> times;
    for (int i = 0; i < kMissionFrameFrames; ++i) times.push_back(frame.step().frame);
    row.frame = Percentiles::of(times);
    row.played = kMissionFrameFrames * static_cast<double>(tunedFrameSeconds);
    for (double t : times) row.took += t;
    return row;
}

Row level1(const CommandLine& line) {
    Row row{"Level1 (the bot plays)", {}, 0, 0, 0};
    World world(line.seed);
    // The world is handed a pointer to these preferences, so they live in this function until the
    // run is over.
    Prefs prefs = Prefs::inMemory(); // a fresh player's, kept out of the real save
    world.setPrefs(&prefs);
    SceneManager& scenes = startUp(world, line);
    MissionBot::install(world, BotMode::Default, line.seed);
    const MissionWatch& watch = MissionWatch::of(world);
    // The bot and the watch are in place before the clock starts, so `load` measures the scene
    // load alone.
    const auto start = Clock::now();
    scenes.loadNow("Level1");
    row.load = since(start);
    std::vector<double> times;
    // Ends once the watch reports a result; the limit of 7200 frames stops a run that reaches
    // none.
    for (int i = 0; i < kLevel1FrameLimit && !watch.decided(); ++i) {
        const auto frameStart = Clock::now();
        world.step(tunedFrameSeconds);
        times.push_back(since(frameStart));
    }
    row.frame = Percentiles::of(times);
    row.played = static_cast<double>(times.size()) * tunedFrameSeconds;
    for (double t : times) row.took += t;
    return row;
}

void print(std::ostream& out, const Row& row) {
    char line[160];
    // Frame times go from seconds to milliseconds, while load stays in seconds. 20 s of game time
    // played in 0.5 s prints as 40.0x, and a run that took no time prints 0.0x instead of dividing
    // by zero.
    std::snprintf(line, sizeof line, "%-30s %9.3f %9.3f %9.3f %9.1fx\n", row.what.c_str(), row.frame.p50 * 1e3,
                  row.frame.p99 * 1e3, row.load, row.took > 0 ? row.played / row.took : 0.0);
    out << line;
}

} // namespace

int runBench(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (line.benchWindow) return runWindowBench(line, out, err);
    // The game's chatter would be timed with the frames; only warnings and errors are shown.
    Log::setMinimumEchoLevel(LogLevel::Warning);
    try {
        const Row frame = missionFrame();
        const Row mission = level1(line);
        out << "                               p50 (ms)  p99 (ms)  load (s)  real time\n";
        print(out, frame);
        print(out, mission);
        return 0;
    } catch (const ContentError& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace vellorin
