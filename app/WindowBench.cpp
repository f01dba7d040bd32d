/*
 * Times whole frames of real scenes and prints a table of where the time goes. runWindowBench
 * makes sure there is a display, then playScene opens a new session for each scene, lets a bot
 * play it and records a Frame per step. Frames are grouped into Rows, which print turns into
 * averages and percentiles. The display must outlive the sessions that draw on it, and each
 * session must end before its save folder is deleted.
 */
#include "app/WindowBench.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/DesktopSession.h"
#include "app/MissionFrame.h"
#include "app/VirtualDisplay.h"
#include "app/gl/GlRenderBackend.h"
#include "core/PrefKeys.h"
#include "engine/prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MotionBlur.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"
#include "qa/MissionBot.h"
#include "qa/MissionWatch.h"
#include "sniper/ImpFunctions.h"

namespace vellorin {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double defaultSeconds = 12.0;
constexpr int warmUpFrames = 30; // uploads and first-use costs out of the way
constexpr std::size_t passCount = GlPassTimes::count;
// The order is that of the table's columns: print writes the sums by position under the heading in
// runWindowBench, so the three must change together.
constexpr GlPass passes[passCount] = {GlPass::Shadow, GlPass::Scene, GlPass::Effects, GlPass::Interface,
                                      GlPass::Present};

// The splash, the main menu, the mission map, the store, the card screen and the nine missions.
const std::vector<std::string> gameScenes = {"Splash", "MainMenu_New", "MissionSelection", "Store", "LevelSelection",
                                             "Level1", "Level2", "Level3", "Level4", "Level5",
                                             "Level6", "Level7", "Level8", "Level9"};

struct Frame {
    double total = 0.0; // ms
    double pass[passCount] = {};
    float scale = 1.0f; // of the 3D view's width and height
};

struct Row {
    std::string what;
    std::vector<Frame> frames;
};

// Null means either that DISPLAY was already set or that no server could be started; in both cases
// the run goes on. The caller must keep the result for as long as windows are open, since
// destroying it stops the server.
std::unique_ptr<VirtualDisplay> ensureDisplay(std::ostream& err) {
    if (std::getenv("DISPLAY")) return nullptr;
    std::string error;
    std::unique_ptr<VirtualDisplay> display = VirtualDisplay::start(error);
    if (display) setenv("DISPLAY", display->name().c_str(), 1);
    else err << "vellorin bench: " << error << "; drawing off screen\n";
    return display;
}

// Through the scope when the mission's HUD says the slider has entered it.
bool scoped(const World& world) {
    // Scenes without this HUD, such as menus, count as not scoped.
    const ImpFunctions* hud = world.findObjectOfType<ImpFunctions>();
    return hud && hud->isZoomOut;
}

// Following a shot: a camera with motion blur draws (the bullet camera), which costs more than aiming does.
bool followingShot(const World& world) {
    for (const auto& object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        const MotionBlur* blur = object->getComponent<MotionBlur>();
        const Camera* camera = object->getComponent<Camera>();
        if (blur && blur->enabled() && camera && camera->enabled()) return true;
    }
    return false;
}

void print(std::ostream& out, const Row& row) {
    // Many scenes never fill the scoped or bullet camera row. Leaving here also keeps the
    // divisions by the frame count away from zero.
    if (row.frames.empty()) return;
    std::vector<double> totals;
    double sum = 0.0, passSums[passCount] = {}, scaleSum = 0.0;
    for (const Frame& f : row.frames) {
        totals.push_back(f.total);
        sum += f.total;
        scaleSum += f.scale;
        for (std::size_t p = 0; p < passCount; ++p) passSums[p] += f.pass[p];
    }
    const auto n = static_cast<double>(row.frames.size());
    double drawn = 0.0;
    for (double s : passSums) drawn += s;
    const Percentiles p = Percentiles::of(totals);
    char text[256];
    // The rate is frames over total time, not a mean of rates: frames of 10 and 30 ms give 1000 *
    // 2 / 40 = 50 fps. The sim column is what the passes do not account for, so a mean frame of 20
    // ms with 15 ms in passes shows 5.
    std::snprintf(text, sizeof text, "%-26s %6zu %8.1f %8.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.0f%%\n",
                  row.what.c_str(), row.frames.size(), p.p50, p.p99, 1000.0 * n / sum, (sum - drawn) / n,
                  passSums[0] / n, passSums[1] / n, passSums[2] / n, passSums[3] / n, passSums[4] / n,
                  100.0 * scaleSum / n);
    out << text << std::flush;
}

// Plays one scene on its own fresh save; its rows go to `out` as soon as it is done.
bool playScene(const CommandLine& line, const std::string& scene, int frameCount, std::ostream& out,
               std::ostream& err) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("vellorin-window-bench-" + std::to_string(getpid()));
    // Clears what an earlier scene or a process with the same id may have left, so that progress
    // does not carry over.
    std::filesystem::remove_all(data);
    CommandLine sceneLine = line;
    sceneLine.dataDir = data.string();
    GameWindow::Options options;
    options.offscreenWithoutDisplay = true;
    auto session = DesktopSession::start(sceneLine, options, err);
    if (!session) return false;
    World& world = session->world();
    if (line.benchResolution) {
        world.prefs().setInt(prefkeys::ResolutionScale, *line.benchResolution);
        // The session is already running by now, so the changed preference has to be applied to it
        // explicitly.
        session->applySettings();
    }
    MissionBot::install(world, BotMode::Default, line.seed);
    const MissionWatch& watch = MissionWatch::of(world);
    session->scenes().loadNow(scene);
    GlRenderBackend& backend = session->backend();
    GlPassTimes& times = backend.passTimes();
    times.setWaitEachPass(true);
    // These steps are not recorded, but they do move the scene on, so measuring starts 30 frames
    // into it.
    for (int i = 0; i < warmUpFrames; ++i) world.step(tunedFrameSeconds);
    // Every frame, then a mission's frames through the scope and those following a shot.
    Row all{scene, {}}, scope{scene + " (scoped)", {}}, shot{scene + " (bullet camera)", {}};
    // Stops early once the mission is decided, so a row can hold fewer frames than asked for.
    for (int i = 0; i < frameCount && !watch.decided(); ++i) {
        double before[passCount];
        // The pass times are running totals, so each frame's share is a difference: from 1.250 s
        // to 1.254 s is 4 ms.
        for (std::size_t p = 0; p < passCount; ++p) before[p] = times.seconds(passes[p]);
        const auto start = Clock::now();
        world.step(tunedFrameSeconds);
        Frame f;
        f.total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        for (std::size_t p = 0; p < passCount; ++p) f.pass[p] = (times.seconds(passes[p]) - before[p]) * 1000.0;
        f.scale = backend.sceneScale();
        all.frames.push_back(f);
        // A frame following a shot is not counted as scoped as well, so it appears in the full row
        // and at most one of the other two.
        if (followingShot(world)) shot.frames.push_back(f);
        else if (scoped(world)) scope.frames.push_back(f);
    }
    print(out, all);
    print(out, scope);
    print(out, shot);
    world.quit();
    // Ends the session before its data folder is removed, while nothing in it is in use any
    // longer.
    session.reset();
    std::filesystem::remove_all(data);
    return true;
}

} // namespace

int runWindowBench(const CommandLine& line, std::ostream& out, std::ostream& err) {
    // Keeps information lines, such as the one naming each loaded scene, from breaking up the
    // table.
    Log::setMinimumEchoLevel(LogLevel::Warning);
    const std::unique_ptr<VirtualDisplay> display = ensureDisplay(err);
    const std::vector<std::string>& scenes = line.benchScenes.empty() ? gameScenes : line.benchScenes;
    // Adding a half before the cast rounds to the nearest frame instead of down.
    const int frameCount = static_cast<int>(line.seconds.value_or(defaultSeconds) / tunedFrameSeconds + 0.5);
    out << "scene                      frames  p50 ms   p99 ms     fps  sim ms  shadow   scene effects      ui present"
           "  3D size\n";
    try {
        // The first scene that cannot be played ends the run with status 1; rows printed before it
        // have already been flushed.
        for (const std::string& scene : scenes)
            if (!playScene(line, scene, frameCount, out, err)) return 1;
    } catch (const ContentError& e) {
        err << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace vellorin
